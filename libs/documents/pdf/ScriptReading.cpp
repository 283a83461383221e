/*
 * Reads the script as tokens through a window of three bytes: previous_, current_ and look_. token
 * tells brackets from plain characters and resolves backslash escapes, and inCommand_ changes how
 * blanks and comments are treated. word, number and bracketed build on commandToken, which makes
 * the end of the script an error, and the pool functions keep texts for later.
 */
#include "documents/pdf/ScriptCompiler.h"

#include <algorithm>

namespace zel::pdf::script {

namespace {

bool isOctal(int c)
{
    return c >= '0' && c <= '7';
}

} // namespace

int Compiler::readByte()
{
    while (at_ < script_.size()) {
        const auto c = uint8_t(script_[at_++]);
        // Dropping each CR makes CR LF and LF scripts read alike.
        if (c != 13)
            return c;
    }
    return endOfScript;
}

void Compiler::advance()
{
    previous_ = current_;
    current_ = look_;
    look_ = readByte();
    // Inside a command, text between two stars is skipped: for "a*x*b" the byte after a is b. A
    // star after a backslash is an ordinary character.
    if (inCommand_ && current_ == '*' && previous_ != '\\') {
        for (;;) {
            const int c = look_;
            if (c == endOfScript)
                fault("a comment is not closed");
            look_ = readByte();
            if (c == '*')
                break;
        }
        current_ = look_;
        look_ = readByte();
    }
}

void Compiler::dropBlank()
{
    if (look_ == ' ' || look_ == '\n')
        advance();
}

int Compiler::token()
{
    // Inside a command every ">" follows a blank, which ends a word or number before it.
    if (inCommand_ && look_ == '>' && current_ != ' ') {
        current_ = ' ';
        return ' ';
    }
    advance();
    // One blank before an opening bracket is dropped, so a script can set brackets apart without
    // printing the gap.
    if ((current_ == ' ' || current_ == '\n') && !inCommand_
        && (look_ == '<' || look_ == '[' || look_ == '{'))
        advance();
    switch (current_) {
    case '<':
        inCommand_ = true;
        return openCommand;
    case '>':
        inCommand_ = false;
        dropBlank();
        return closeCommand;
    case ']':
        dropBlank();
        return closeText;
    case '}':
        dropBlank();
        return closeGraphics;
    case '[':
        return openText;
    case '{':
        return openGraphics;
    case '\\': {
        advance();
        if (current_ == 'f')
            return formFeed;
        if (current_ == 'n')
            return lineEnd;
        if (current_ == 'r')
            return 13;
        // Takes up to three octal digits and keeps the low byte: \101 gives 65, and \777 gives
        // 511, cut to 255.
        if (isOctal(current_)) {
            int value = current_ - '0';
            for (int digit = 1; digit < 3 && isOctal(look_); ++digit) {
                advance();
                value = value * 8 + (current_ - '0');
            }
            return value & 0xff;
        }
        return current_;
    }
    case endOfScript:
        ended_ = true;
        return endOfScript;
    default:
        return current_;
    }
}

int Compiler::commandToken()
{
    const int t = token();
    if (t == endOfScript)
        fault("the script ends inside a command");
    return t;
}

// Returns the word and the bracket that ended it, or 0 after a blank. The bracket is already
// consumed, so the caller has to act on it: "abc[" gives abc and openText. The blank that token
// puts before ">" keeps that bracket from ending a word directly.
std::pair<std::string, int> Compiler::word()
{
    int t = commandToken();
    while (t <= 32)
        t = commandToken();
    std::string text;
    while (t < 256) {
        if (t <= 32)
            return {text, 0};
        if (text.size() == wordSize)
            fault("a word is longer than 256 characters");
        text += char(t);
        t = commandToken();
    }
    return {text, t};
}

long long Compiler::number()
{
    int t = commandToken();
    while (t <= 32)
        t = commandToken();
    if (t >= 256)
        fault("a number is missing before a bracket");
    long long value = 0;
    while (t > 32) {
        if (t < '0' || t > '9')
            fault(std::string("a number holds '") + char(t) + "'");
        // The cap keeps a long row of digits from overflowing, yet stays far above what an int
        // holds, so atMost still refuses the value.
        value = std::min<long long>(value * 10 + (t - '0'), 1LL << 40);
        t = commandToken();
    }
    return value;
}

int Compiler::atMost(long long value, long long limit, const char* what)
{
    if (value > limit)
        fault(std::string(what) + " is above " + std::to_string(limit));
    return int(value);
}

// token has already removed the script's own backslashes, so escaped puts back those that a PDF
// string needs.
std::string Compiler::bracketed(bool escaped)
{
    int t = commandToken();
    while (t != openText) {
        if (t >= 256)
            fault("a bracket stands where \"[\" is expected");
        t = commandToken();
    }
    std::string text;
    for (t = commandToken(); t != closeText; t = commandToken()) {
        if (t >= 256)
            fault("a bracket stands inside \"[...]\"");
        if (escaped && (t == '(' || t == ')' || t == '\\'))
            text += '\\';
        text += char(t);
    }
    return text;
}

// Returns an offset because pool_ may move as it grows. The closing zero counts towards the limit.
size_t Compiler::poolString(std::string_view text)
{
    const size_t offset = pool_.size();
    if (offset + text.size() + 1 > poolSize)
        fault("the texts of the document pass 100000 characters");
    pool_ += text;
    pool_ += '\0';
    return offset;
}

size_t Compiler::poolEscaped(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return poolString(escaped);
}

} // namespace zel::pdf::script
