// CSV as spreadsheets and portfolio programs read it: UTF-8, comma-separated, one record a
// line ended by CR LF, a field in double quotes when it holds a comma, a quote or a line break
// (a quote inside doubled). Texts of the program's files are Windows-1252 and are converted.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "quotes/database/quote_types.h"

namespace csv {

// Windows-1252 bytes as UTF-8.
std::string utf8(std::string_view cp1252);

// A fixed text field of a record: its text up to the zero byte, without trailing blanks.
std::string trimmedField(const char* field, size_t size);

// "YYYY-MM-DD" of a packed date.
std::string isoDate(PackedDate date);

// A price in DM with a point and two decimals ("123.45", "-0.05"); "" for 0 (no price).
std::string priceText(Price price);

// An amount in DM with two decimals.
std::string amountText(double amount);

// Writes one record: fields already UTF-8.
void writeRecord(std::FILE* out, std::initializer_list<std::string_view> fields);

}  // namespace csv
