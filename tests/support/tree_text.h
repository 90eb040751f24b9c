#pragma once
// Loading a tree from the text of a tree file, and saving one back to text,
// through the library's own reader and writer.

#include <string>

#include "tree_file.h"

// Writes `fileText` to a scratch file, loads it with loadTreeFile into
// treeRoot<Record> and returns the kind. Call inside a ScratchDirectory.
template <NodeRecord Record>
TreeKind loadTreeText(const std::string& fileText);

// saveTreeFile<Record>(kind) and the bytes of the Tree2.tre it wrote.
template <NodeRecord Record>
std::string saveTreeText(TreeKind kind);

// --- implementation ---

std::FILE* openTreeTextStream(const std::string& fileText);  // a text-mode stream over the bytes
std::string readTree2Bytes();

template <NodeRecord Record>
TreeKind loadTreeText(const std::string& fileText)
{
    std::FILE* stream = openTreeTextStream(fileText);
    TreeKind kind = loadTreeFile<Record>(stream);
    std::fclose(stream);
    return kind;
}

template <NodeRecord Record>
std::string saveTreeText(TreeKind kind)
{
    saveTreeFile<Record>(kind);
    return readTree2Bytes();
}
