/*
 * Fills a pattern's conversions from a list of arguments in one pass, left to right, and throws
 * std::logic_error when their number or types do not fit.
 */
#include "report_text.h"

#include <stdexcept>

namespace {

void appendDecimal(std::string& out, std::int32_t number)
{
    // Through unsigned arithmetic, so that the smallest value has no overflow.
    auto magnitude = static_cast<std::uint32_t>(number);
    if (number < 0) {
        out.push_back('-');
        magnitude = 0u - magnitude;
    }
    // Ten digits hold the largest magnitude, 2147483648. They come lowest first, 405 as 5, 0, 4,
    // so they are pushed from the end.
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    while (count > 0) out.push_back(digits[--count]);
}

}  // namespace

void appendFormatted(std::string& report, std::string_view pattern, std::initializer_list<FormatArg> args)
{
    const FormatArg* next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A % that ends the pattern has no conversion after it and is copied as plain text.
        if (c != '%' || i + 1 == pattern.size()) {
            report.push_back(c);
            continue;
        }
        char conversion = pattern[++i];
        if (conversion == '%') {
            report.push_back('%');
            continue;
        }
        // The end test must come before next is dereferenced.
        if ((conversion != 'd' && conversion != 's') || next == args.end() ||
            next->isNumber != (conversion == 'd'))
            throw std::logic_error("report pattern does not match its arguments");
        if (next->isNumber)
            appendDecimal(report, next->number);
        else
            report.append(next->text);
        ++next;
    }
    // Surplus arguments show only here; the text already appended to the report stays there
    // despite the throw.
    if (next != args.end()) throw std::logic_error("report pattern does not match its arguments");
}
