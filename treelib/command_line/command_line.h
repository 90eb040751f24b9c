#pragma once
// What the suite's ordinary command-line tools (TreeMake, TreeShow, the
// editor) share: messages on standard error, a guard around `main`, and an
// option table from which both the parser and the option part of --help
// come. The frame's programs take no options and use the frame instead.
//
// A tool declares its options once, as the members of a struct derived from
// OptionTable; each member names itself, says what value it takes, carries
// its help line and, after parse(), holds what the command line gave it:
//
//   struct ShowOptions : OptionTable {
//       ShowOptions() : OptionTable(SYNTAX) {}
//       Heading heading{*this, "Options:"};
//       Value<std::size_t> width{*this, "--width", "N", countOf(1), "the width to fit"};
//       Flag sideways{*this, "--sideways", "the sideways drawing"};
//   };
//
//   ShowOptions options;
//   if (auto status = options.parse(argc, argv)) return *status;  // help, version or a usage error
//   if (options.sideways) ... options.width.value() ... options.operands() ...
//
// The members join the table in the order they are declared, which is the
// order of --help. --help (also -h) and --version are the table's own, as is
// "--", after which every argument is an operand. A long name may be cut
// short (--vers, --wid=5) where no other long name begins the same way; a
// beginning that several share is refused with their names.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "treelib/text/digits.h"
#include "treelib/text/escaping.h"

namespace trees {

// What a command-line tool says of itself in its messages and statuses.
struct CommandInfo {
    std::string_view name;  // "TreeShow"
    int usageStatus;        // a usage error
    int failureStatus;      // --help or --version cannot be written; memory runs out
};

// "<tool>: <message>" and a line feed on standard error.
void reportToolError(std::string_view tool, std::string_view message);
void complain(const CommandInfo& tool, std::string_view message);

// The same for a usage error, pointing at --help; returns the usage status.
int usageError(const CommandInfo& tool, std::string_view message);

// Runs `run` and ends as it says; running out of memory is reported as
// "not enough memory" and ends with the failure status.
int runCommand(const CommandInfo& tool, int argc, char** argv, int (*run)(int argc, char** argv));

// One argument that is not an option, and where it stands (argv's index).
struct Operand {
    std::string_view text;
    std::size_t argument;
};

// The default test: "-" and what does not begin with "-" are operands.
bool isPlainOperand(std::string_view argument);

// How a tool's command line reads beyond its options.
struct CommandSyntax {
    CommandInfo tool;
    std::string_view helpBefore = {};  // --help up to its first heading (the usage line, the description)
    std::string_view helpAfter = {};   // --help after the option part
    bool (*isOperand)(std::string_view argument) = isPlainOperand;
    // At most this many operands; one more is a usage error that
    // `tooManyOperands` phrases (it is given the operand).
    std::size_t operandLimit = SIZE_MAX;
    std::string (*tooManyOperands)(std::string_view operand) = nullptr;
};

// `tooManyOperands` for a program that takes one file: one file at a time:
// "b.tre" is a second.
std::string secondFileOperand(std::string_view operand);

class OptionTable;

// Whether a second value for the same option replaces the first or is a
// usage error ("-o is given twice").
enum class Repeat { LastWins, Refused };

// One row of a table: its spellings ("-o", "--kind", or both as "-k, --kind"),
// the name of its value in --help (empty when it takes none) and its help
// line (a line feed in it continues the help on the next line, indented).
class OptionRow {
public:
    OptionRow(const OptionRow&) = delete;
    OptionRow& operator=(const OptionRow&) = delete;

    // Whether the command line gave it, and under which spelling (the last
    // one given, in full); empty when it was not given.
    bool given() const { return given_; }
    std::string_view givenAs() const { return givenAs_; }
    // Its spellings as declared ("-k, --kind").
    std::string_view names() const { return names_; }

protected:
    // A heading or a note is only a line of help (`names` its label), no option.
    enum class Role { Option, Heading, Note };
    OptionRow(OptionTable& table, std::string_view names, std::string_view valueName, std::string_view help,
              Repeat repeat = Repeat::LastWins, Role role = Role::Option);
    virtual ~OptionRow() = default;

    // Takes the values (none for a row that takes none) given under
    // `spelling`; a message when they are not what the row accepts.
    virtual std::optional<std::string> take(std::string_view spelling, std::span<const std::string_view> values)
    {
        (void)spelling;
        (void)values;
        return std::nullopt;
    }

    // How many arguments its value takes: none, one, or two (--range LO HI).
    virtual std::size_t valueCount() const { return valueName_.empty() ? 0 : 1; }

    // What "<spelling> wants ..." says when the value is missing.
    virtual std::string_view wants() const { return {}; }

private:
    friend class OptionTable;
    std::string_view names_;
    std::string_view valueName_;
    std::string_view help_;
    Repeat repeat_;
    Role role_;
    bool given_ = false;
    std::string_view givenAs_;
};

// A heading of --help ("Options:"); the rows after it form its section.
class Heading final : public OptionRow {
public:
    Heading(OptionTable& table, std::string_view title) : OptionRow(table, title, {}, {}, Repeat::LastWins, Role::Heading) {}
};

// A line of help that is no option of its own ("(default)", "--").
class Note final : public OptionRow {
public:
    Note(OptionTable& table, std::string_view label, std::string_view help)
        : OptionRow(table, label, {}, help, Repeat::LastWins, Role::Note)
    {
    }
};

// An option without a value; given any number of times.
class Flag final : public OptionRow {
public:
    Flag(OptionTable& table, std::string_view names, std::string_view help) : OptionRow(table, names, {}, help) {}
    explicit operator bool() const { return given(); }
};

// How an option's value is read: "<option> wants <wants>" when it is
// missing, "<option> "<value>" is not <mustBe>" when `read` refuses it.
template <class T>
struct ValueSyntax {
    std::string_view wants;
    std::string mustBe;
    std::function<std::optional<T>(std::string_view)> read;
};

// Any text ("-o wants a file name").
ValueSyntax<std::string> textOf(std::string_view wants);
// A decimal from `least` to `most`: a signed 32-bit one as every number
// people type is read (readInt32), an unsigned one as digits alone.
template <class Number>
ValueSyntax<Number> numberOf(std::string_view wants, std::string mustBe, Number least, Number most)
{
    auto read = [least, most](std::string_view text) -> std::optional<Number> {
        Number value{};
        if constexpr (std::is_same_v<Number, std::int32_t>) {
            const Int32Reading reading = readInt32(text);
            if (reading.fault != NumberFault::None) return std::nullopt;
            value = reading.value;
        } else {
            static_assert(std::is_unsigned_v<Number>, "a signed option value is a 32-bit one");
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        }
        if (value < least || value > most) return std::nullopt;
        return value;
    };
    return {wants, std::move(mustBe), read};
}

// A decimal count of `least` or more ("--width "0" is not a number of 1 or more").
ValueSyntax<std::size_t> countOf(std::size_t least);

// An option with a value, `--name VALUE` or `--name=VALUE` (`-n VALUE` or
// `-nVALUE` for a short name).
template <class T>
class Value final : public OptionRow {
public:
    Value(OptionTable& table, std::string_view names, std::string_view valueName, ValueSyntax<T> syntax,
          std::string_view help, Repeat repeat = Repeat::LastWins)
        : OptionRow(table, names, valueName, help, repeat),
          syntax_(std::move(syntax))
    {
    }

    // What the command line gave, or nothing.
    const std::optional<T>& value() const { return value_; }
    // The spelling the value was given under, and the value as given.
    std::string_view spelling() const { return spelling_; }
    std::string_view text() const { return text_; }

private:
    std::optional<std::string> take(std::string_view spelling, std::span<const std::string_view> values) override
    {
        const std::string_view value = values.front();
        std::optional<T> read = syntax_.read(value);
        if (!read) return std::string(spelling) + " " + quoted(value) + " is not " + syntax_.mustBe;
        value_ = std::move(read);
        spelling_ = spelling;
        text_ = value;
        return std::nullopt;
    }
    std::string_view wants() const override { return syntax_.wants; }

    ValueSyntax<T> syntax_;
    std::optional<T> value_;
    std::string_view spelling_;
    std::string_view text_;
};

// One value from several flags that exclude each other, each an
// Alternative: "--list and --dot exclude each other". The same one given
// again is no conflict.
template <class T>
class Choice {
public:
    Choice(OptionTable& table, T fallback) : table_(table), value_(std::move(fallback)) {}
    Choice(const Choice&) = delete;
    Choice& operator=(const Choice&) = delete;

    const T& value() const { return value_; }
    // The spelling of the alternative given; empty when none was.
    std::string_view chosenBy() const { return chosenBy_; }

private:
    template <class>
    friend class Alternative;
    template <class, class>
    friend class ValueAlternative;
    // `row`, given under `spelling`, chosen; a message when another was.
    std::optional<std::string> choose(const void* row, std::string_view spelling, const T& value)
    {
        if (chosenRow_ != nullptr && chosenRow_ != row)
            return std::string(chosenBy_) + " and " + std::string(spelling) + " exclude each other";
        value_ = value;
        chosenBy_ = spelling;
        chosenRow_ = row;
        return std::nullopt;
    }
    OptionTable& table_;
    T value_;
    std::string_view chosenBy_;
    const void* chosenRow_ = nullptr;
};

template <class T>
class Alternative final : public OptionRow {
public:
    Alternative(Choice<T>& choice, std::string_view names, T value, std::string_view help)
        : OptionRow(choice.table_, names, {}, help), choice_(choice), value_(std::move(value))
    {
    }

private:
    std::optional<std::string> take(std::string_view spelling, std::span<const std::string_view>) override
    {
        return choice_.choose(this, spelling, value_);
    }

    Choice<T>& choice_;
    T value_;
};

// An alternative that takes a value of its own (--order ORDER), read as a
// Value's is, before the choice is made.
template <class T, class V>
class ValueAlternative final : public OptionRow {
public:
    ValueAlternative(Choice<T>& choice, std::string_view names, std::string_view valueName, ValueSyntax<V> syntax,
                     T value, std::string_view help)
        : OptionRow(choice.table_, names, valueName, help), choice_(choice), syntax_(std::move(syntax)),
          choiceValue_(std::move(value))
    {
    }

    const std::optional<V>& value() const { return value_; }

private:
    std::optional<std::string> take(std::string_view spelling, std::span<const std::string_view> values) override
    {
        std::optional<V> read = syntax_.read(values.front());
        if (!read) return std::string(spelling) + " " + quoted(values.front()) + " is not " + syntax_.mustBe;
        if (auto conflict = choice_.choose(this, spelling, choiceValue_)) return conflict;
        value_ = std::move(read);
        return std::nullopt;
    }
    std::string_view wants() const override { return syntax_.wants; }

    Choice<T>& choice_;
    ValueSyntax<V> syntax_;
    T choiceValue_;
    std::optional<V> value_;
};

// An option with two values, `--name FIRST SECOND` (--range LO HI), each
// read by the same syntax: "<option> "x" is not <mustBe>" for the first,
// "<option> <secondName> "x" is not <mustBe>" for the second.
template <class T>
class ValuePair final : public OptionRow {
public:
    ValuePair(OptionTable& table, std::string_view names, std::string_view valueName, std::string_view secondName,
              ValueSyntax<T> syntax, std::string_view help, Repeat repeat = Repeat::LastWins)
        : OptionRow(table, names, valueName, help, repeat), secondName_(secondName), syntax_(std::move(syntax))
    {
    }

    const std::optional<std::pair<T, T>>& value() const { return value_; }

private:
    std::optional<std::string> take(std::string_view spelling, std::span<const std::string_view> values) override
    {
        std::optional<T> first = syntax_.read(values[0]);
        if (!first) return std::string(spelling) + " " + quoted(values[0]) + " is not " + syntax_.mustBe;
        std::optional<T> second = syntax_.read(values[1]);
        if (!second)
            return std::string(spelling) + " " + std::string(secondName_) + " " + quoted(values[1]) + " is not " +
                   syntax_.mustBe;
        value_.emplace(std::move(*first), std::move(*second));
        return std::nullopt;
    }
    std::string_view wants() const override { return syntax_.wants; }
    std::size_t valueCount() const override { return 2; }

    std::string_view secondName_;
    ValueSyntax<T> syntax_;
    std::optional<std::pair<T, T>> value_;
};

// ---- Rules over the whole line ----

// How a rule names a pair of rows it found, by the spellings they were given
// under: "--bst and --expr exclude each other".
using PairMessage = std::string (*)(std::string_view option, std::string_view other);
std::string excludeEachOther(std::string_view option, std::string_view other);

// A rule between two lists of rows, checked once every argument is read, in
// the order the rules are declared: the first one broken is the usage error.
class OptionRule {
public:
    OptionRule(const OptionRule&) = delete;
    OptionRule& operator=(const OptionRule&) = delete;

protected:
    OptionRule(OptionTable& table, std::initializer_list<const OptionRow*> options,
               std::initializer_list<const OptionRow*> others, PairMessage message);
    virtual ~OptionRule() = default;
    // What is wrong, or nothing when the rule holds.
    virtual std::optional<std::string> broken() const = 0;

    const std::vector<const OptionRow*>& options() const { return options_; }
    const std::vector<const OptionRow*>& others() const { return others_; }
    std::string say(const OptionRow& option, std::string_view other) const { return message_(option.givenAs(), other); }

private:
    friend class OptionTable;
    std::vector<const OptionRow*> options_;
    std::vector<const OptionRow*> others_;
    PairMessage message_;
};

// Rows that cannot stand together: when one of `options` and one of
// `others` are both given, the first such pair in the order listed (each of
// `options` in turn against every one of `others`) is refused.
class Excludes final : public OptionRule {
public:
    Excludes(OptionTable& table, std::initializer_list<const OptionRow*> options,
             std::initializer_list<const OptionRow*> others, PairMessage message = excludeEachOther)
        : OptionRule(table, options, others, message)
    {
    }

private:
    std::optional<std::string> broken() const override;
};

// Rows that mean something only beside one of `others`: the first of
// `options` given without any of them is refused; the message names it and
// the first of `others`.
class Needs final : public OptionRule {
public:
    Needs(OptionTable& table, std::initializer_list<const OptionRow*> options,
          std::initializer_list<const OptionRow*> others, PairMessage message)
        : OptionRule(table, options, others, message)
    {
    }

private:
    std::optional<std::string> broken() const override;
};

// The table: the rows a tool's struct declares, the parser over them, and
// --help made of its syntax's texts and the rows' help lines.
class OptionTable {
public:
    explicit OptionTable(CommandSyntax syntax) : syntax_(syntax) {}
    OptionTable(const OptionTable&) = delete;
    OptionTable& operator=(const OptionTable&) = delete;

    // Reads the arguments into the rows and the operands. A status to end
    // with when the tool has nothing more to do: --help or --version
    // anywhere before a "--" (printed: 0, or the failure status when it
    // cannot be written), or a usage error (reported: the usage status).
    std::optional<int> parse(int argc, char** argv);

    // The same without --help and --version: what a usage error would say,
    // or nothing when the arguments are all taken.
    std::optional<std::string> read(int argc, char** argv);

    const std::vector<Operand>& operands() const { return operands_; }

    // The whole --help text.
    std::string help() const;

    const CommandInfo& tool() const { return syntax_.tool; }
    void complain(std::string_view message) const { trees::complain(syntax_.tool, message); }
    int usageError(std::string_view message) const { return trees::usageError(syntax_.tool, message); }

    // The known spelling nearest to `unknown`, when one is near enough to
    // be what was meant (a letter or two off); empty otherwise.
    std::string_view nearestSpelling(std::string_view unknown) const;

private:
    friend class OptionRow;
    friend class OptionRule;
    struct Candidate {
        OptionRow* row;  // null for --help and --version
        std::string_view spelling;
    };
    // The row an argument names: by a spelling in full, or by the beginning
    // of one long spelling alone (--vers). No row and a spelling: --help or
    // --version; candidates: a beginning that several long spellings share.
    struct Match {
        OptionRow* row = nullptr;
        std::string_view spelling;
        std::optional<std::string_view> attached;  // the value after "=" or a short name
        std::vector<Candidate> candidates;
    };
    Match find(std::string_view argument) const;
    std::optional<int> answerInfo(int argc, char** argv) const;

    CommandSyntax syntax_;
    std::vector<OptionRow*> rows_;
    std::vector<const OptionRule*> rules_;
    std::vector<Operand> operands_;
};

// How far apart two spellings are: insertions, deletions, substitutions and
// swaps of two neighbours, each one step.
std::size_t editDistance(std::string_view from, std::string_view to);

}  // namespace trees
