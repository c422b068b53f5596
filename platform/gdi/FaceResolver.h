#pragma once

// Which installed font file stands in for a Windows face name.

#include <string>

namespace gdi {

struct FaceMatch {
    std::string family;  // the installed family, UTF-8
    std::string file;    // chosen by fontconfig, never from the face name
    int index = 0;       // face within a collection file
    int weight = 400;    // OpenType weight of the face found
    bool italic = false; // the face found is italic or oblique
    bool emCell = false; // stands in for a face whose cell is one em high (宋体, 黑体)
};

// Loads the font configuration once (the first caller does the work, any other waits for
// it); false when it cannot be loaded. Every lookup begins with it, so a program may run
// it early on a thread of its own to have it done before its first text.
bool PrepareFonts();

// "宋体" and "黑体" (and their Latin names) come from a fixed table; any other name
// is looked up as a family among the installed fonts, and a name that is unknown or
// not valid GBK falls back to the Song face. The name is only ever compared with
// family names: it never becomes a path or a fontconfig pattern. False when no font
// is installed at all. Thread-safe; results are cached.
bool ResolveFace(const std::string& gbkFace, int weight, bool italic, FaceMatch* match);

} // namespace gdi
