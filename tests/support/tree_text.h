#pragma once
// Loading a tree from the text of a tree file, and saving one back to text,
// through the library's own reader and writer.

#include <cstdio>
#include <string>

#include "treelib/treefile/tree_file.h"

namespace trees::testing {

std::FILE* openTreeTextStream(const std::string& fileText);   // a text-mode stream over the bytes
std::FILE* openTreeBytesStream(const std::string& fileBytes);  // a binary stream over the bytes

// Loads `fileText` with loadTreeFile, through a scratch file in the current
// directory (call inside a ScratchDirectory).
template <NodeRecord Record>
Tree<Record> loadTreeText(const std::string& fileText)
{
    std::FILE* stream = openTreeTextStream(fileText);
    Tree<Record> tree = loadTreeFile<Record>(stream);
    std::fclose(stream);
    return tree;
}

// The same through a binary stream: the reader sees exactly `fileBytes` on
// every platform, where a text-mode stream on Windows would end at a Ctrl-Z
// byte and read CR LF as a line feed.
template <NodeRecord Record>
Tree<Record> loadTreeBytes(const std::string& fileBytes)
{
    std::FILE* stream = openTreeBytesStream(fileBytes);
    Tree<Record> tree = loadTreeFile<Record>(stream);
    std::fclose(stream);
    return tree;
}

// The bytes saveTreeFile writes for the tree under `kind`.
template <NodeRecord Record>
std::string saveTreeText(const Tree<Record>& tree, TreeKind kind)
{
    StringOutput out;
    saveTreeFile(tree, kind, out);
    return out.text();
}

}  // namespace trees::testing
