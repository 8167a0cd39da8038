#include "SuperRootItem.h"

SuperRootItem::SuperRootItem()
    : ZTreeViewItem ({}, {})
{
}
