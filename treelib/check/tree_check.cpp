/*
 * Reads a tree file once from front to back, takes each part as a lenient reader would and reports
 * where it departs from the strict format. Bytes come from CheckInput, which buffers them, tracks
 * offsets and applies the text-mode rules; readHex and the shape loop turn them into values for
 * Checker. The steps depend on their order: the kind decides whether payload numbers are text
 * lengths, and the shape gives the number of records. A fault does not stop the run. After the end
 * of the input the remaining steps still finish, on zeros and closed nodes.
 */
#include "treelib/check/tree_check.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "treelib/text/digits.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/text/escaping.h"
#include "treelib/drawing/tree_drawing.h"
#include "treelib/tree/tree_kind.h"
#include "treelib/tree/tree_storage.h"

namespace trees {

namespace {

// Outside 0 to 255, the values peek() gives for bytes, so no byte of the file can be mistaken for
// the end.
constexpr int END = -1;
// Marks an offset that has not been set; 0 would not do, as it is a real offset.
constexpr std::uint64_t NOWHERE = static_cast<std::uint64_t>(-1);

// The bytes of the file as the programs' reader gets them, each with its
// offset in the file. In text mode carriage return plus line feed comes as
// one line feed (at the offset of the carriage return) and a Ctrl-Z byte
// ends the file.
class CheckInput {
public:
    // The stream is borrowed and not closed here. Offsets count from 0 at the first byte read, so
    // they match the file only if the stream stands at its start.
    CheckInput(std::FILE* stream, bool textMode) : stream_(stream), textMode_(textMode) {}
    CheckInput(const CheckInput&) = delete;
    CheckInput& operator=(const CheckInput&) = delete;

    // Gives the next byte without consuming it. The end is sticky: once ended_ is set the buffer
    // is not looked at again, so bytes behind a Ctrl-Z stay out of reach and offset() keeps
    // pointing at the Ctrl-Z.
    int peek()
    {
        if (ended_) return END;
        if (pos_ == len_ && !fill(1)) {
            ended_ = true;
            return END;
        }
        const unsigned char c = buffer_[pos_];
        if (!textMode_) return c;
        if (c == 0x1A) {
            ended_ = true;
            ctrlZ_ = true;
            return END;
        }
        if (c == '\r') {
            // A carriage return as the last buffered byte needs one more byte to decide. fill()
            // may move the data, so the buffer is indexed afresh below. At the end of the file the
            // carriage return stands alone and is returned as it is.
            if (pos_ + 1 == len_) fill(2);
            if (pos_ + 1 < len_ && buffer_[pos_ + 1] == '\n') return '\n';
        }
        return c;
    }

    int get()
    {
        const int c = peek();
        if (c == END) return END;
        // peek() gives a line feed for two different inputs, and the raw byte tells them apart.
        // With CR LF at offset 8 the position moves to 10, with a plain LF there to 9.
        pos_ += c == '\n' && buffer_[pos_] == '\r' ? 2 : 1;
        return c;
    }

    std::uint64_t offset() const { return base_ + pos_; }
    bool ended() const { return ended_; }
    bool endedByCtrlZ() const { return ctrlZ_; }
    bool failed() const { return failed_; }

    // Up to `count` of the next bytes of the file as they are, not consumed.
    std::string_view lookahead(std::size_t count)
    {
        // The view points into buffer_, which the next fill() or skipRest() may overwrite, so a
        // caller who needs it longer must copy it. Near the end of the file it is shorter than
        // `count`.
        if (len_ - pos_ < count) fill(count);
        return {reinterpret_cast<const char*>(buffer_ + pos_), std::min(count, len_ - pos_)};
    }

    // How many bytes follow: a regular file says so without being read; a
    // pipe or a device is read for at most `limit` more bytes (so that an
    // endless one cannot keep the check going), and `more` then tells that
    // it went on.
    std::uint64_t skipRest(std::uint64_t limit, bool& more)
    {
        more = false;
        std::uint64_t count = len_ - pos_;
#ifdef _WIN32
        struct _stat64 info {};  // the plain one's size has 32 bits there
        const bool known = _fstat64(_fileno(stream_), &info) == 0;
#else
        struct stat info {};
        const bool known = fstat(fileno(stream_), &info) == 0;
#endif
        // The size counts only if it is not below what has been read already: the subtraction is
        // unsigned and would wrap to a huge number. In that case, as for a pipe, the loop below
        // counts by reading.
        if (!atEof_ && known && (info.st_mode & S_IFMT) == S_IFREG && info.st_size >= 0 &&
            static_cast<std::uint64_t>(info.st_size) >= base_ + len_) {
            count += static_cast<std::uint64_t>(info.st_size) - (base_ + len_);
            atEof_ = true;
        }
        // The buffered bytes are in `count` already, so the buffer is emptied and serves the loop
        // as scratch space.
        base_ += len_;
        pos_ = len_ = 0;
        while (!atEof_) {
            // Tested before each read, so a stream of exactly `limit` bytes is still counted to
            // its end. With a limit of 1048576 and full reads of 65536 from an empty buffer, the
            // count equals the limit after 16 reads; the 17th either finds the end or takes the
            // count past it, and then `more` is set.
            if (count > limit) {
                more = true;
                break;
            }
            const std::size_t got = std::fread(buffer_, 1, sizeof buffer_, stream_);
            count += got;
            base_ += got;
            if (got == 0) noteEof();
        }
        ended_ = true;
        return count;
    }

private:
    // At least `need` bytes buffered from pos_ on, where the file has them.
    bool fill(std::size_t need)
    {
        // Moving the unread bytes to the front makes room for `need` bytes, provided `need` is not
        // larger than the buffer. base_ grows by what pos_ loses, so offset() stays the same.
        if (pos_ != 0) {
            std::memmove(buffer_, buffer_ + pos_, len_ - pos_);
            base_ += pos_;
            len_ -= pos_;
            pos_ = 0;
        }
        while (len_ < need && !atEof_) {
            const std::size_t got = std::fread(buffer_ + len_, 1, sizeof buffer_ - len_, stream_);
            if (got == 0) noteEof();
            len_ += got;
        }
        return len_ >= need;
    }

    // A read of 0 bytes means the end or an error, and ferror() tells which. Both stop the
    // reading; failed_ keeps the difference for the summary.
    void noteEof()
    {
        atEof_ = true;
        if (std::ferror(stream_)) failed_ = true;
    }

    std::FILE* stream_;
    bool textMode_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    std::uint64_t base_ = 0;  // offset of buffer_[0] in the file
    bool atEof_ = false;
    bool ended_ = false;
    bool ctrlZ_ = false;
    bool failed_ = false;
    unsigned char buffer_[1 << 16];
};

constexpr std::size_t SEEN_LIMIT = 24;

// How far the check reads on past the last record of a stream whose size it
// cannot be told.
constexpr std::uint64_t TRAILING_READ_LIMIT = 1 << 20;

// One hexadecimal field as the reader takes it: white space skipped, then at
// most `width` digits of either case; no digit reads as 0.
struct HexField {
    std::uint64_t start = 0;     // where the field begins, its white space included
    std::uint64_t digitsAt = 0;  // where its digits begin
    std::uint32_t value = 0;
    int digits = 0;
    bool blank = false;      // white space came first
    bool lowerCase = false;  // some digit was a-f
    bool atEnd = false;      // the file ended before any digit
    bool endAfter = false;   // the file ended right after the digits read
    std::string seen;        // what the reader looked at, up to SEEN_LIMIT bytes
};

// Consumes the white space and the digits, and leaves the byte that stopped them for the next
// read. With width 4, "1aG" gives the value 0x1A, two digits, lowerCase set and "1aG" as seen,
// while G is still to come.
HexField readHex(CheckInput& in, int width)
{
    HexField field;
    field.start = in.offset();
    auto see = [&field](int c) {
        if (field.seen.size() < SEEN_LIMIT) field.seen += static_cast<char>(c);
    };
    for (;;) {
        const int c = in.peek();
        if (c == END) {
            field.atEnd = true;
            field.digitsAt = in.offset();
            return field;
        }
        if (!isFormatSpace(c)) break;
        field.blank = true;
        see(c);
        in.get();
    }
    field.digitsAt = in.offset();
    while (field.digits < width) {
        const int c = in.peek();
        const int digit = hexValue(c);
        if (digit < 0) break;
        // Of the hexadecimal digits, just a-f have codes from 'a' upwards; 0-9 and A-F lie below
        // it.
        if (c >= 'a') field.lowerCase = true;
        // Eight digits fill the 32 bits exactly; a larger width would push the first digits out.
        field.value = (field.value << 4) | static_cast<std::uint32_t>(digit);
        see(c);
        in.get();
        ++field.digits;
    }
    // After a full field the next byte is not even peeked at. It belongs to whatever follows, and
    // a Ctrl-Z met there in text mode would end the input before readTrailing() could count it.
    if (field.digits < width) {
        const int c = in.peek();
        if (c == END)
            field.endAfter = true;
        else
            see(c);
    }
    return field;
}

std::string number(std::uint64_t n) { return decimalText(n); }

std::string hex8(std::uint32_t value) { return hexText(value, 8); }

std::string nodeName(std::uint64_t node) { return node == 1 ? "the root (node 1)" : "node " + number(node); }

class Checker {
public:
    Checker(std::FILE* stream, const CheckOptions& options) : in_(stream, options.textMode), options_(options) {}

    CheckSummary run()
    {
        readSignature();
        readKind();
        readShape();
        readPayloads();
        readTrailing();
        // Taken last, because readTrailing() may still read from a pipe and meet an error there.
        summary_.readFailed = in_.failed();
        return summary_;
    }

private:
    void report(FaultKind kind, std::uint64_t offset, std::string what, std::string programsRead)
    {
        // Counted with or without a callback, so a caller who wants just the number can leave
        // onFault empty.
        ++summary_.faults;
        if (options_.onFault) options_.onFault(Fault{kind, offset, std::move(what), std::move(programsRead)});
    }

    // The end of the file is reported once: after it every read gives nothing.
    void reportEnd(std::uint64_t offset, std::string what, std::string programsRead)
    {
        // For an empty file readSignature() reports the end; readKind(), readShape() and
        // readPayloads() then meet the same end and are stopped here. The result is one fault, one
        // node and height 0.
        if (endReported_) return;
        endReported_ = true;
        if (in_.endedByCtrlZ()) what += " (a Ctrl-Z byte, which ends a file read in text mode)";
        report(FaultKind::EarlyEnd, offset, std::move(what), std::move(programsRead));
    }

    std::string excerpt(std::string_view bytes, std::size_t limit = SEEN_LIMIT) const
    {
        std::string out = "\"";
        appendEscaped(out, bytes.substr(0, limit), options_.ascii);
        out += bytes.size() > limit ? "...\"" : "\"";
        return out;
    }

    std::string shownByte(int c) const
    {
        const char byte = static_cast<char>(c);
        return excerpt(std::string_view(&byte, 1));
    }

    void observeShape(char code)
    {
        if (options_.observer != nullptr) options_.observer->shape(code);
    }

    // ---- Signature and kind ----

    void readSignature()
    {
        std::string bytes;
        std::uint64_t offsets[9];
        // Stops at nine bytes, at a line feed (kept as the last byte) or at the end. The failures
        // below are told apart by that: short without a line feed means the file ended, short with
        // one means the line broke off, and nine bytes mean a wrong signature.
        while (bytes.size() < 9) {
            offsets[bytes.size()] = in_.offset();
            const int c = in_.get();
            if (c == END) break;
            bytes += static_cast<char>(c);
            if (c == '\n') break;
        }
        if (bytes == TREE_SIGNATURE) return;
        const std::string loneRoot = "kind 0000 (numbers) and a lone root with value 0";
        if (bytes.size() < 9 && (bytes.empty() || bytes.back() != '\n')) {
            reportEnd(in_.offset(),
                      bytes.empty() ? "the file is empty"
                                    : "the file ends inside the signature, after " + excerpt(bytes),
                      loneRoot);
            return;
        }
        if (bytes.size() < 9) {
            report(FaultKind::Signature, offsets[bytes.size() - 1],
                   "a line feed ends the signature after " + number(bytes.size() - 1) + " bytes: " + excerpt(bytes),
                   "the kind from offset " + number(in_.offset()) + " on");
            return;
        }
        // The texts are known to differ here, so the loop meets a mismatch at index 8 at the
        // latest.
        std::size_t first = 0;
        while (bytes[first] == TREE_SIGNATURE[first]) ++first;
        report(FaultKind::Signature, offsets[first], "the signature is " + excerpt(bytes) + ", not \"KX-3150-t\"",
               "any nine bytes as the signature: nothing changes");
    }

    // What is wrong with a field that is not `width` upper-case digits.
    static std::string fieldTrouble(const HexField& field, int width)
    {
        // Collects every trouble, not just the first: " 1a" followed by a G, in a field of four,
        // gives "white space before it, only 2 digits, lower-case digits".
        std::string trouble;
        auto add = [&trouble](const std::string& piece) {
            if (!trouble.empty()) trouble += ", ";
            trouble += piece;
        };
        if (field.blank) add("white space before it");
        if (field.digits == 0)
            add("no hexadecimal digit");
        else if (field.digits < width)
            add("only " + number(static_cast<std::uint64_t>(field.digits)) + (field.digits == 1 ? " digit" : " digits") +
                (field.endAfter ? " before the end of the file" : ""));
        if (field.lowerCase) add("lower-case digits");
        return trouble;
    }

    static bool fieldIsSound(const HexField& field, int width)
    {
        return !field.blank && field.digits == width && !field.lowerCase;
    }

    // Where the reader goes on after a field that stopped short.
    std::string goesOn(const HexField& field, int width)
    {
        // A full field left nothing unread that belonged to it, and after the end there is nowhere
        // to go on, so neither gets the remark.
        if (field.digits == width || field.endAfter) return "";
        return ", and goes on reading at offset " + number(in_.offset());
    }

    void readKind()
    {
        const HexField field = readHex(in_, 4);
        // Set before any fault is judged, since the later steps and the observer need the kind as
        // read, even the 0 of an absent or unreadable field.
        summary_.kind = static_cast<TreeKind>(static_cast<std::uint16_t>(field.value & 0xFFFFu));
        strings_ = isStringKind(summary_.kind);
        if (options_.observer != nullptr) options_.observer->kind(summary_.kind);
        if (field.atEnd) {
            reportEnd(field.digitsAt, "the file ends before the kind", "kind 0000 (numbers) and a lone root with value 0");
            return;
        }
        if (fieldIsSound(field, 4)) return;
        report(FaultKind::Kind, field.start,
               "the kind " + excerpt(field.seen) + " is not four upper-case hexadecimal digits: " + fieldTrouble(field, 4),
               "kind " + kindDigits(summary_.kind) + " (" + std::string(kindMeaning(summary_.kind)) + ")" +
                   goesOn(field, 4));
    }

    // ---- Shape ----

    enum class Place { Opening, AfterLeft, AfterRight };

    int readShapeByte()
    {
        // get() moves the position on, so the offset is kept first for a fault that checkClose()
        // may report about this byte.
        byteAt_ = in_.offset();
        return in_.get();
    }

    // `c` closes `node`; anything but its own closing byte is a fault.
    void checkClose(int c, Place place, std::uint64_t node, bool root, std::size_t open)
    {
        // The byte is consumed already and the caller closes the node whatever it was; this method
        // just judges it. `open` counts the ancestors still open, not the node itself, hence the
        // open + 1 in the message.
        const char closer = root ? '#' : 'F';
        if (c == closer) return;
        if (c == END) {
            const std::string payloads = strings_ ? "0 and an empty text" : "0";
            reportEnd(byteAt_,
                      "the file ends inside the shape code, with " + number(open + 1) +
                          (open == 0 ? " node open" : " nodes open"),
                      "they all close there; every payload of the " + number(summary_.nodes) +
                          (summary_.nodes == 1 ? " node reads " : " nodes reads ") + payloads);
            return;
        }
        const std::string closing = std::string(1, closer);
        std::string what = shownByte(c);
        std::string consequence;
        switch (place) {
        case Place::Opening:
            what += " where " + nodeName(node) + " opens a child or closes: L, R or " + closing + " belongs there";
            consequence = ", which has no children";
            break;
        case Place::AfterLeft:
            what += " after the left subtree of " + nodeName(node) + ": R or " + closing + " belongs there";
            if (c == 'L') what += " (a node has one left child)";
            consequence = ", which has no right child";
            break;
        case Place::AfterRight:
            what += " after the right subtree of " + nodeName(node) + ": " + closing + " belongs there";
            break;
        }
        if (root) consequence += "; the payload records begin after it";
        report(FaultKind::Shape, byteAt_, what, "it closes " + nodeName(node) + consequence);
    }

    // Keeps its own stack instead of recursing, so a deep tree cannot exhaust the call stack.
    // Nodes are numbered in preorder as they open. In "LFRF#", L opens node 2, F closes it and
    // returns to node 1, R opens node 3, F closes that, and # closes the root: three nodes, height
    // 1.
    void readShape()
    {
        struct OpenChild {
            std::uint64_t parent;
            bool right;
        };
        // One entry a level: a chain of ten million nodes holds 160 MB here,
        // which on small pages costs more in page faults than the check itself.
        LargeVector<OpenChild> open;
        std::uint64_t node = 1;
        summary_.nodes = 1;
        auto openChild = [&](char side) {
            observeShape(side);
            open.push_back({node, side == 'R'});
            node = ++summary_.nodes;
            // The stack has one entry for each edge between the root and the new node, so its size
            // is the node's depth. A lone root never gets here and leaves the height at 0.
            summary_.height = std::max<std::uint64_t>(summary_.height, open.size());
        };

        int c = readShapeByte();
        Place place = Place::Opening;
        for (;;) {
            // An L after a left subtree is not opened but falls through to checkClose(), which
            // takes it as the node's close. In "LFLF#" the second L closes the root, and the F
            // behind it is read as the start of the first payload.
            while (c == 'L' && place == Place::Opening) {
                openChild('L');
                c = readShapeByte();
            }
            if (c == 'R') {  // at a node's opening, or after its left subtree
                openChild('R');
                c = readShapeByte();
                place = Place::Opening;
                continue;
            }
            // From here on `node` is closed, by its own byte or by a wrong one. At the end of the
            // file each further read gives END again, so the loops unwind the stack level by level
            // and still finish.
            checkClose(c, place, node, open.empty(), open.size());
            // Climb past every parent whose right subtree this ends.
            for (;;) {
                if (open.empty()) return;
                const OpenChild step = open.back();
                open.pop_back();
                observeShape('F');
                node = step.parent;
                // After a left child the parent may yet open a right one, so the outer loop
                // decides on the next byte. After a right child nothing but the parent's own close
                // can follow, and that is checked right here.
                if (!step.right) break;
                c = readShapeByte();
                checkClose(c, Place::AfterRight, node, open.empty(), open.size());
            }
            c = readShapeByte();
            place = Place::AfterLeft;
        }
    }

    // ---- Payloads ----

    void readPayloads()
    {
        std::string text;
        const std::uint64_t count = summary_.nodes;
        // Runs through every node even after the end of the file, so the observer gets one payload
        // for each node of the shape, with 0 and an empty text where the file had none.
        for (std::uint64_t node = 1; node <= count; ++node) {
            const HexField field = readHex(in_, 8);
            // The digits are taken as two's complement: FFFFFFFF is -1, a sound value in a number
            // tree but a negative length in a string tree.
            const auto value = static_cast<std::int32_t>(field.value);
            text.clear();
            if (field.atEnd) {
                const std::string payload = strings_ ? "0 and an empty text" : "0";
                reportEnd(field.digitsAt,
                          "the file ends before the record of " + nodeName(node) + " (of " + number(count) + ")",
                          payload + (node < count ? " for nodes " + number(node) + " to " + number(count)
                                                  : " for it"));
            } else {
                if (!fieldIsSound(field, 8))
                    report(FaultKind::Number, field.start,
                           "the number of " + nodeName(node) + ", " + excerpt(field.seen) +
                               ", is not eight upper-case hexadecimal digits: " + fieldTrouble(field, 8),
                           hex8(field.value) + " (" + decimalText(value) + ")" +
                               goesOn(field, 8));
                if (strings_) readText(node, value, field, text);
            }
            if (options_.observer != nullptr) options_.observer->payload(value, text);
        }
    }

    void readText(std::uint64_t node, std::int32_t length, const HexField& field, std::string& text)
    {
        if (length < 0) {
            report(FaultKind::NegativeLength, field.digitsAt,
                   "the text length of " + nodeName(node) + ", " + hex8(field.value) + ", is negative (" +
                       decimalText(length) + ")",
                   "an empty text, and the next record right after the number");
            return;
        }
        const auto wanted = static_cast<std::uint64_t>(length);
        std::uint64_t lineFeedAt = NOWHERE;
        std::uint64_t nulAt = NOWHERE;
        std::size_t nulIndex = 0;
        // The text grows by the bytes really there, so a length of 7FFFFFFF in a short file does
        // not claim two gigabytes. A line feed stops the loop but stays in the text as its last
        // character.
        while (text.size() < wanted) {
            const std::uint64_t at = in_.offset();
            const int c = in_.get();
            if (c == END) break;
            if (c == 0 && nulAt == NOWHERE) {
                // Offset and index are kept separately: the fault names a place in the file, the
                // excerpt needs a place in the text. Later NUL bytes are not reported, and the
                // observer still gets the text whole.
                nulAt = at;
                nulIndex = text.size();
            }
            text += static_cast<char>(c);
            if (c == '\n') {
                lineFeedAt = at;
                break;
            }
        }
        // A line feed also leaves the text short, but has its own fault below. This one does not
        // go through reportEnd(), so if more nodes follow, readPayloads() still reports their
        // missing records as an early end.
        const bool cutShort = lineFeedAt == NOWHERE && text.size() < wanted;
        if (cutShort) {
            std::string what = "the text length of " + nodeName(node) + ", " + number(wanted) +
                               ", runs past the end of the file: " + number(text.size()) +
                               (text.size() == 1 ? " byte follows" : " bytes follow");
            if (in_.endedByCtrlZ()) what += " before a Ctrl-Z byte, which ends a file read in text mode";
            report(FaultKind::LengthPastEnd, field.digitsAt, what,
                   text.empty() ? "an empty text"
                                : "those " + number(text.size()) + " characters as its text, " + excerpt(text));
        }
        if (nulAt != NOWHERE)
            report(FaultKind::NulInText, nulAt, "a NUL byte inside the text of " + nodeName(node),
                   "the text only up to it, " + excerpt(std::string_view(text).substr(0, nulIndex)));
        if (lineFeedAt == NOWHERE) return;
        // With length 3, "ab" and a line feed are complete and nothing shifts. With length 5,
        // "ab", a line feed and "cd" stop after three characters, and "cd" begins the number of
        // the next record.
        if (text.size() == wanted) {
            report(FaultKind::LineFeedInText, lineFeedAt, "a line feed inside the text of " + nodeName(node),
                   "the text with the line feed in it, " + excerpt(text));
        } else {
            report(FaultKind::LineFeedInText, lineFeedAt,
                   "a line feed inside the text of " + nodeName(node) + ", after " + number(text.size() - 1) +
                       " of its " + number(wanted) + " characters",
                   "the text up to the line feed, " + excerpt(text) + ", and the next record from offset " +
                       number(in_.offset()) + " on");
        }
    }

    void readTrailing()
    {
        if (in_.ended()) return;  // the end has been met already
        const std::uint64_t at = in_.offset();
        // Copied before skipRest() reuses the buffer. One byte more than an excerpt shows is
        // taken, so that excerpt() can tell 24 bytes from a longer rest and add the dots.
        const std::string head(in_.lookahead(SEEN_LIMIT + 1));
        bool more = false;
        const std::uint64_t count = in_.skipRest(TRAILING_READ_LIMIT, more);
        if (count == 0) return;
        report(FaultKind::TrailingBytes, at,
               (more ? "more than " + number(TRAILING_READ_LIMIT) + " bytes" : number(count) + (count == 1 ? " byte" : " bytes")) +
                   " after the last record: " + excerpt(head),
               "nothing of them: reading stops after the last record");
    }

    CheckInput in_;
    // Held by reference, so the options must outlive the Checker, as they do in checkTreeFile().
    const CheckOptions& options_;
    CheckSummary summary_;
    bool strings_ = false;
    bool endReported_ = false;
    std::uint64_t byteAt_ = 0;  // offset of the shape byte last read
};

}  // namespace

CheckSummary checkTreeFile(std::FILE* stream, const CheckOptions& options)
{
    return Checker(stream, options).run();
}

CheckSummary writeCheckReport(OutputBuffer& out, std::string_view name, std::FILE* stream, CheckOptions options)
{
    // The caller's callback is moved out and called from the new one, so each fault is both
    // written and passed on. The new one refers to locals of this function, which works because
    // checkTreeFile() makes its calls before it returns.
    auto alsoTold = std::move(options.onFault);
    std::string line;
    options.onFault = [&](const Fault& fault) {
        line = "offset " + number(fault.offset) + ": " + fault.what + "\n  the programs read: " + fault.programsRead + "\n";
        out.write(line);
        if (alsoTold) alsoTold(fault);
    };
    const CheckSummary summary = checkTreeFile(stream, options);
    // The fault lines are in `out` by now. After a read error the closing lines are left off, and
    // readFailed tells the caller why.
    if (summary.readFailed) return summary;
    out.write(headerLine(std::string(name) + " as the programs read it", summary.kind, {summary.nodes, summary.height}));
    if (summary.faults == 0)
        out.write("well-formed\n");
    else
        out.write(number(summary.faults) + (summary.faults == 1 ? " fault\n" : " faults\n"));
    return summary;
}

}  // namespace trees
