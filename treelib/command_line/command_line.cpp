/*
 * Gives command-line tools their option reading, help text and error messages from declared rows
 * and rules. Rows and rules enter an OptionTable as they are constructed. parse() first answers a
 * request for help or the version; otherwise read() walks the arguments, find() matches each
 * option to its row, and nearestSpelling() suggests a name for an unknown one. Rules are checked
 * last, once it is known which rows were given. The first refusal ends the reading and becomes a
 * usage error. A status from parse() is the one to end with; no value means the tool goes on.
 */
#include "treelib/command_line/command_line.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <system_error>

#include "treelib/output/standard_output.h"
#include "treelib/text/digits.h"
#include "treelib/text/escaping.h"

#ifndef TREES_VERSION
#error "the build gives the suite's version"
#endif

namespace trees {

void reportToolError(std::string_view tool, std::string_view message)
{
    std::string line(tool);
    line += ": ";
    appendTerminalSafe(line, message);  // a name or a token from the user drives no terminal
    line += '\n';
    writeStandardError(line);  // the companions' messages are UTF-8
}

void complain(const CommandInfo& tool, std::string_view message) { reportToolError(tool.name, message); }

int usageError(const CommandInfo& tool, std::string_view message)
{
    std::string line(message);
    line += " (";
    line += tool.name;
    line += " --help lists the options)";
    reportToolError(tool.name, line);
    return tool.usageStatus;
}

std::string secondFileOperand(std::string_view operand)
{
    return "one file at a time: " + quoted(operand) + " is a second";
}

// Turns running out of memory into a message and the tool's failure status. Other exceptions pass
// through to the caller.
int runCommand(const CommandInfo& tool, int argc, char** argv, int (*run)(int argc, char** argv))
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        complain(tool, "not enough memory");
        return tool.failureStatus;
    }
}

// A lone "-" is an operand although it begins like an option, and so is an empty argument.
bool isPlainOperand(std::string_view argument) { return argument == "-" || !argument.starts_with('-'); }

ValueSyntax<std::string> textOf(std::string_view wants)
{
    return {wants, std::string(wants), [](std::string_view value) { return std::optional<std::string>(value); }};
}

ValueSyntax<std::size_t> countOf(std::size_t least)
{
    return numberOf<std::size_t>("a number", "a number of " + decimalText(least) + " or more", least, SIZE_MAX);
}

OptionRow::OptionRow(OptionTable& table, std::string_view names, std::string_view valueName, std::string_view help,
                     Repeat repeat, Role role)
    : names_(names), valueName_(valueName), help_(help), repeat_(repeat), role_(role)
{
    // The table keeps a pointer, so a row must stay where it was constructed for as long as the
    // table is used. The order of construction is the order of the help text and of the search in
    // find().
    table.rows_.push_back(this);
}

OptionRule::OptionRule(OptionTable& table, std::initializer_list<const OptionRow*> options,
                       std::initializer_list<const OptionRow*> others, PairMessage message)
    : options_(options), others_(others), message_(message)
{
    // Kept by pointer like the rows. read() asks the rules in this order and reports the first
    // broken one.
    table.rules_.push_back(this);
}

std::string excludeEachOther(std::string_view option, std::string_view other)
{
    return std::string(option) + " and " + std::string(other) + " exclude each other";
}

std::optional<std::string> Excludes::broken() const
{
    for (const OptionRow* option : options()) {
        if (!option->given()) continue;
        for (const OptionRow* other : others())
            if (other->given()) return say(*option, other->givenAs());
    }
    return std::nullopt;
}

std::optional<std::string> Needs::broken() const
{
    // One of the others is enough to satisfy the rule. If none was given, the message names the
    // first of them, so the list of others must not be empty.
    for (const OptionRow* needed : others())
        if (needed->given()) return std::nullopt;
    for (const OptionRow* option : options())
        if (option->given()) return say(*option, others().front()->names());
    return std::nullopt;
}

namespace {

constexpr std::string_view HELP_OPTION = "--help";
constexpr std::string_view HELP_SHORT = "-h";
constexpr std::string_view VERSION_OPTION = "--version";
constexpr std::string_view HELP_ROW = "this text; --version the version";
constexpr std::string_view SPELLING_SEPARATOR = ", ";

// Calls `each` with every spelling of a row's names ("-k, --kind").
template <class Each>
void forEachSpelling(std::string_view names, Each&& each)
{
    for (;;) {
        const std::size_t separator = names.find(SPELLING_SEPARATOR);
        each(names.substr(0, separator));
        if (separator == std::string_view::npos) return;
        names.remove_prefix(separator + SPELLING_SEPARATOR.size());
    }
}

bool isShort(std::string_view spelling) { return spelling.size() == 2 && spelling[0] == '-' && spelling[1] != '-'; }

bool print(std::string_view text)
{
    // The write may merely fill the buffer, so a full disk can show first in the flush; both must
    // succeed.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written;
}

}  // namespace

// The result has four forms: a row (matched); several candidates (ambiguous); a spelling without a
// row (--help or --version); or none of these (unknown). A long option is split at its first '=',
// so "--kind=x" is looked up as "--kind" with "x" attached.
OptionTable::Match OptionTable::find(std::string_view argument) const
{
    Match match;
    const bool isLong = argument.starts_with("--");
    const std::size_t equals = isLong ? argument.find('=') : std::string_view::npos;
    const std::string_view name = argument.substr(0, equals);
    if (isLong && equals != std::string_view::npos) match.attached = argument.substr(equals + 1);
    for (OptionRow* row : rows_) {
        if (row->role_ != OptionRow::Role::Option) continue;
        forEachSpelling(row->names_, [&](std::string_view spelling) {
            // forEachSpelling() cannot be stopped early, so the spellings after a match are passed
            // over here.
            if (match.row != nullptr) return;
            if (isLong) {
                if (spelling != name) {
                    // A long name may be cut short where no other begins so.
                    if (spelling.starts_with("--") && name.size() > 2 && spelling.starts_with(name))
                        match.candidates.push_back({row, spelling});
                    return;
                }
            } else if (argument != spelling) {
                // A short name takes its value joined on: -oFILE.
                if (!isShort(spelling) || row->valueName_.empty() || !argument.starts_with(spelling)) return;
                match.attached = argument.substr(spelling.size());
            }
            match.row = row;
            match.spelling = spelling;
        });
        if (match.row != nullptr) break;
    }
    // An exact name beats the longer ones that begin with it, so candidates gathered from earlier
    // rows are dropped. Short options cannot be abbreviated and are done here too.
    if (match.row != nullptr || !isLong) {
        match.candidates.clear();
        return match;
    }
    if (name == HELP_OPTION || name == VERSION_OPTION) {
        match.candidates.clear();
        match.spelling = name == HELP_OPTION ? HELP_OPTION : VERSION_OPTION;
        return match;
    }
    // The table's own two options compete with the rows: where a row is named --verbose, "--ver"
    // is ambiguous between it and --version. The size test keeps a bare "--" before an '=' from
    // matching every name.
    for (std::string_view own : {HELP_OPTION, VERSION_OPTION})
        if (name.size() > 2 && own.starts_with(name)) match.candidates.push_back({nullptr, own});
    if (match.candidates.size() == 1) {
        match.row = match.candidates.front().row;
        match.spelling = match.candidates.front().spelling;
        match.candidates.clear();
    }
    return match;
}

// Counts insertions, deletions, substitutions and swaps of neighbouring letters, each as one step.
// From "knid" to "kind" is one swap, so the distance is 1, where substitutions alone would need 2.
std::size_t editDistance(std::string_view from, std::string_view to)
{
    // Three rows of the table (the one before the last for swaps).
    std::vector<std::size_t> before(to.size() + 1), last(to.size() + 1), row(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j) last[j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t substitute = last[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, substitute});
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // Rotates the rows without copying: `before` takes the old `last`, `last` takes the new
        // row, and `row` is left with the oldest values, which the next round overwrites.
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[to.size()];
}

std::string_view OptionTable::nearestSpelling(std::string_view unknown) const
{
    // The dashes do not count towards the word's length. A word of one letter or none allows 0
    // changes, two to seven letters allow 1, and eight or more allow 2.
    const std::string_view word = unknown.substr(std::min(unknown.find_first_not_of('-'), unknown.size()));
    // One letter off in a short word, two in a long one; never a whole word.
    const std::size_t allowed = std::min<std::size_t>(word.size() < 8 ? 1 : 2, word.size() - (word.empty() ? 0 : 1));
    std::string_view nearest;
    std::size_t nearestDistance = allowed + 1;
    auto consider = [&](std::string_view spelling) {
        const std::size_t gap = spelling.size() > unknown.size() ? spelling.size() - unknown.size()
                                                                  : unknown.size() - spelling.size();
        // The distance is never smaller than the difference in length, so hopeless spellings are
        // dropped before the table is computed. On a tie the earlier spelling stays.
        if (gap >= nearestDistance) return;
        const std::size_t distance = editDistance(unknown, spelling);
        if (distance < nearestDistance) {
            nearest = spelling;
            nearestDistance = distance;
        }
    };
    for (const OptionRow* row : rows_)
        if (row->role_ == OptionRow::Role::Option) forEachSpelling(row->names_, consider);
    consider(HELP_OPTION);
    consider(HELP_SHORT);
    consider(VERSION_OPTION);
    return nearest;
}

// Scans the arguments without regard to option values, so a --help standing where a value would go
// is answered as well. The first request wins, and nothing after "--" is looked at.
std::optional<int> OptionTable::answerInfo(int argc, char** argv) const
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        // --help and --version, also cut short (--vers), but never with a value.
        std::string_view spelling = argument == HELP_SHORT ? HELP_OPTION : std::string_view();
        if (argument.starts_with("--") && argument.find('=') == std::string_view::npos) {
            const Match match = find(argument);
            // A match without row or candidates has either one of the table's own spellings or an
            // empty one; the empty one fails both comparisons below, and the scan goes on.
            if (match.row == nullptr && match.candidates.empty()) spelling = match.spelling;
        }
        std::string text;
        if (spelling == HELP_OPTION) {
            text = help();
        } else if (spelling == VERSION_OPTION) {
            text = std::string(syntax_.tool.name) + " " TREES_VERSION "\n";
        } else {
            continue;
        }
        return print(text) ? 0 : syntax_.tool.failureStatus;
    }
    return std::nullopt;
}

// Returns the first refusal, or nothing if all was accepted. Operands, spellings and attached
// values are views into argv or the rows' names.
std::optional<std::string> OptionTable::read(int argc, char** argv)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || syntax_.isOperand(argument)) {
            // Tested before the operand is stored, so the list never grows past the limit.
            if (operands_.size() == syntax_.operandLimit) return syntax_.tooManyOperands(argument);
            operands_.push_back({argument, static_cast<std::size_t>(i)});
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const Match match = find(argument);
        if (!match.candidates.empty()) {
            std::string message = "option " + quoted(argument.substr(0, argument.find('='))) + " is ambiguous: ";
            for (std::size_t k = 0; k < match.candidates.size(); ++k) {
                // Puts " or " before the last name and commas before the others: "--a, --b or
                // --c".
                if (k != 0) message += k + 1 == match.candidates.size() ? " or " : ", ";
                message += match.candidates[k].spelling;
            }
            return message;
        }
        if (match.row == nullptr && !match.spelling.empty()) return std::string(match.spelling) + " takes no value";
        if (match.row == nullptr) {
            // Short options are not split by find(), so "-h=x" arrives here as unknown. Cut at the
            // '=' it equals a known spelling, and the message is about the value instead of the
            // name.
            const std::string_view name = argument.substr(0, argument.find('='));
            const std::string_view nearest = nearestSpelling(name);
            // --help=x: a known name with a value it does not take.
            if (nearest == name) return std::string(name) + " takes no value";
            std::string message = "unknown option " + quoted(argument);
            if (!nearest.empty()) message += "; did you mean " + std::string(nearest) + "?";
            return message;
        }
        OptionRow& row = *match.row;
        if (row.repeat_ == Repeat::Refused && row.given_) return std::string(match.spelling) + " is given twice";
        // Room for two values, so valueCount() must not exceed 2.
        std::string_view values[2];
        const std::size_t count = row.valueCount();
        if (count == 0 && match.attached) return std::string(match.spelling) + " takes no value";
        for (std::size_t k = 0; k < count; ++k) {
            if (k == 0 && match.attached) {
                values[k] = *match.attached;
            } else if (i + 1 == argc) {
                return std::string(match.spelling) + " wants " + std::string(row.wants());
            } else {
                // The next argument is taken whatever it looks like, even if it begins with a
                // dash. Advancing `i` keeps the outer loop from reading it again as an option.
                values[k] = argv[++i];
            }
        }
        if (auto refusal = row.take(match.spelling, std::span<const std::string_view>(values, count))) return refusal;
        // Marked after take() has accepted the values, so a refused option never counts as given.
        row.given_ = true;
        row.givenAs_ = match.spelling;
    }
    // Checked after the last argument, so the order of options on the command line makes no
    // difference to a rule.
    for (const OptionRule* rule : rules_)
        if (auto refusal = rule->broken()) return refusal;
    return std::nullopt;
}

std::optional<int> OptionTable::parse(int argc, char** argv)
{
    // Comes first, so that --help is answered even when other arguments are wrong.
    if (auto status = answerInfo(argc, argv)) return status;
    if (auto refusal = read(argc, argv)) return usageError(*refusal);
    return std::nullopt;
}

std::string OptionTable::help() const
{
    struct Line {
        std::string label;
        std::string_view help;
    };
    std::string text(syntax_.helpBefore);
    std::vector<Line> section;
    // A section's help lines begin two columns after its longest label.
    auto writeSection = [&]() {
        std::size_t width = 0;
        for (const Line& line : section) width = std::max(width, line.label.size());
        for (const Line& line : section) {
            text += "  ";
            text += line.label;
            std::string_view help = line.help;
            // With a longest label of 10 and a label of 6, the help starts after 2 + 6 + 6 = 14
            // columns; a continuation line has no label and is padded by width + 4, also 14.
            std::size_t pad = width + 2 - line.label.size();
            for (;;) {
                const std::size_t end = help.find('\n');
                text.append(pad, ' ');
                text += help.substr(0, end);
                text += '\n';
                if (end == std::string_view::npos) break;
                help.remove_prefix(end + 1);
                pad = width + 4;
            }
        }
        section.clear();
    };
    bool firstHeading = true;
    for (const OptionRow* row : rows_) {
        if (row->role_ == OptionRow::Role::Heading) {
            // Writes the rows gathered under the previous heading, whose column width is known
            // only now that the section is complete.
            writeSection();
            if (!firstHeading) text += '\n';
            firstHeading = false;
            text += row->names_;
            text += '\n';
            continue;
        }
        std::string label(row->names_);
        if (!row->valueName_.empty()) {
            label += ' ';
            label += row->valueName_;
        }
        section.push_back({std::move(label), row->help_});
    }
    // The table's own options have no row, so their line is added by hand and lands in the last
    // section.
    section.push_back({std::string(HELP_OPTION), HELP_ROW});
    writeSection();
    text += syntax_.helpAfter;
    return text;
}

}  // namespace trees
