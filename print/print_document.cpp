/*
 * Owns a heap copy of the title; unless overridden, hasNextPage keeps the page loop running.
 */
#include "print_document.h"

#include <cstdlib>
#include <cstring>

PrintDocument::PrintDocument(const char* name) : title(static_cast<char*>(std::malloc(std::strlen(name) + 1))) {
    std::strcpy(title, name);
}

PrintDocument::~PrintDocument() { std::free(title); }

bool PrintDocument::hasNextPage() { return true; }
