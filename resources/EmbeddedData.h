#pragma once

// The one function of the generated binary-data library (namespace BinaryData,
// made at build time from the typeface and the drawn artwork) that the editor
// calls. It is declared here rather than through the generated BinaryData.h so
// that no source of the shared-code library waits for the artwork to be drawn:
// only the link needs the generated objects.
namespace BinaryData
{
/** The bytes of the resource named like its file with "." as "_"
    ("Y52Sans_ttf", "knob_threshold_png"), and their count; nullptr and 0 for
    an unknown name. */
const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);
} // namespace BinaryData
