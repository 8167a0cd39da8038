/*
 * Constructs the tree's root with both base-class constructor arguments empty.
 */
#include "presets/SuperRootItem.h"

SuperRootItem::SuperRootItem()
    : ZTreeViewItem ({}, {})
{
}
