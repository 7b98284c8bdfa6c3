/*
 * Builds a DOS file name from typed text and checks names for plainness; completing a name does
 * not validate it, so the result still needs isPlainFileName.
 */
#include "file_names.h"

#include <algorithm>
#include <cstring>

#include "text/text.h"

std::string completedFileName(const char* typed, const char* extension) {
    std::string name = upperAscii(typed);
    if (name.find(extension) != std::string::npos) return name;
    // "meindepot" becomes "MEINDEPO.QXD", while "a.txt" becomes "A.TXT.QXD", which isPlainFileName
    // refuses for its second dot.
    if (name.size() > 8) name.resize(8);
    return name + extension;
}

bool isPlainFileName(const std::string& name) {
    const size_t dot = name.find('.');
    const size_t base = dot == std::string::npos ? name.size() : dot;
    const size_t ext = dot == std::string::npos ? 0 : name.size() - dot - 1;
    if (base == 0 || base > 8 || ext > 3) return false;
    if (dot != std::string::npos && name.find('.', dot + 1) != std::string::npos) return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
        if (std::strchr("\"*+,/:;<=>?[\\]| ", c)) return false;
    }
    return true;
}
