#pragma once
// Text made fit for an XML 1.0 document, whatever bytes it holds: the SVG charts and the JUnit reports
// carry names and messages taken from files.
#include <string>
#include <string_view>

namespace chart {

// The length of the UTF-8 sequence at `at` when it is a character XML 1.0 allows, else 0.
size_t XmlCharacter(std::string_view s, size_t at);

// "&", "<", ">" and the double quote as entities; tab, line feed and carriage return as character
// references in an attribute (which would otherwise be read as blanks), the carriage return in text too;
// every byte that is not part of a character XML allows, in UTF-8, as U+FFFD.
std::string XmlEscaped(std::string_view text, bool attribute);

}  // namespace chart
