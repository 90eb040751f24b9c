/*
 * Takes a report pattern apart into steps and writes those steps with their arguments filled in.
 * The ReportPattern constructor does the parsing and records in a bit mask which arguments are
 * taken; write checks that mask against the given arguments before any output, then goes through
 * the steps. formatTo does both at once, and appendFormatted does the same into a string. The
 * steps hold views into the pattern, so its characters must outlive the ReportPattern.
 */
#include "treelib/frame/report_text.h"

#include <stdexcept>

namespace trees {

namespace {

[[noreturn]] void mismatch() { throw std::logic_error("report pattern does not match its arguments"); }

// After a '%' at pattern[i - 1]: the argument number of "<digits>$", moving i
// past it; 0 (and i unmoved) when the conversion names none.
std::size_t readPosition(std::string_view pattern, std::size_t& i)
{
    std::size_t j = i;
    std::size_t n = 0;
    // The bound on n ends the loop after four significant digits, so the sum cannot overflow; a
    // longer number then meets a digit where '$' is wanted and counts as no position.
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && n < 1000) {
        n = n * 10 + static_cast<std::size_t>(pattern[j] - '0');
        ++j;
    }
    if (j == i || j == pattern.size() || pattern[j] != '$') return 0;
    if (n == 0) mismatch();
    i = j + 1;
    return n;
}


}  // namespace

void writeDecimal(OutputBuffer& out, std::int32_t number)
{
    char* const room = out.room(DECIMAL_ROOM);
    // formatDecimal's result marks the end of the digits, so the difference is the unused tail,
    // which goes back to the buffer.
    out.returnRoom(static_cast<std::size_t>(room + DECIMAL_ROOM - formatDecimal(room, number)));
}

ReportPattern::ReportPattern(std::string_view pattern)
{
    enum class Style { Unknown, InOrder, ByPosition } style = Style::Unknown;
    std::size_t next = 0;  // the next argument in order
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A '%' that is the pattern's last character stays plain text.
        if (pattern[i] != '%' || i + 1 == pattern.size()) continue;
        const std::string_view plain = pattern.substr(plainFrom, i - plainFrom);
        ++i;
        if (pattern[i] == '%') {
            // The text up to and including the first %; the second is skipped.
            steps_.push_back({pattern.substr(plainFrom, i - plainFrom), 0, false, true});
            plainFrom = i + 1;
            continue;
        }
        const std::size_t position = readPosition(pattern, i);
        const Style thisStyle = position != 0 ? Style::ByPosition : Style::InOrder;
        if (style != Style::Unknown && style != thisStyle) mismatch();
        style = thisStyle;
        const std::size_t index = position != 0 ? position - 1 : next++;
        // "%2$" at the end of the pattern moves i past the last character, so this must come
        // before pattern[i] is read. The limit of 64 is the width of used_.
        if (i == pattern.size() || index >= 64) mismatch();
        const char conversion = pattern[i];
        if (conversion != 'd' && conversion != 's') mismatch();
        steps_.push_back({plain, index, conversion == 'd', false});
        used_ |= std::uint64_t{1} << index;
        plainFrom = i + 1;
    }
    // The closing step carries the text after the last conversion, perhaps empty: "%d nodes"
    // becomes an empty text with argument 0, then " nodes".
    steps_.push_back({pattern.substr(plainFrom), 0, false, true});
}

void ReportPattern::write(OutputBuffer& out, std::initializer_list<FormatArg> args, ArgumentUse use) const
{
    if (args.size() > 64) mismatch();
    // Shifting a 64-bit value by 64 is undefined, hence the separate case; three arguments give
    // binary 111.
    const std::uint64_t all = args.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << args.size()) - 1;
    // "%2$d" with two arguments has used_ binary 10 against 11: accepted under Any, stopped under
    // Every.
    if ((used_ & ~all) != 0 || (use == ArgumentUse::Every && used_ != all)) mismatch();
    for (const Step& step : steps_) {
        out.write(step.text);
        if (step.ends) continue;
        const FormatArg& arg = args.begin()[step.argument];
        if (arg.isNumber != step.number) mismatch();
        if (arg.isNumber)
            writeDecimal(out, arg.number);
        else
            out.write(arg.text);
    }
}

void formatTo(OutputBuffer& out, std::string_view pattern, std::initializer_list<FormatArg> args, ArgumentUse use)
{
    ReportPattern(pattern).write(out, args, use);
}

void appendFormatted(std::string& report, std::string_view pattern, std::initializer_list<FormatArg> args)
{
    StringOutput out(report);
    formatTo(out, pattern, args);
    out.flush();
}

}  // namespace trees
