/*
 * Appends to out_ and numbers the objects. putc writes a line feed as CR LF and drops one that
 * follows another, so callers may begin and end their texts with line feeds freely; beginObject
 * notes each object's offset for the cross-reference table.
 */
#include "documents/pdf/ScriptCompiler.h"

namespace zel::pdf::script {

void Compiler::putc(char c)
{
    if (c == '\n') {
        if (last_ == '\n')
            return;
        out_ += "\r\n";
    } else {
        out_ += c;
    }
    last_ = c;
}

void Compiler::puts(std::string_view text)
{
    for (char c : text)
        putc(c);
}

void Compiler::putBytes(Bytes data)
{
    out_.append(reinterpret_cast<const char*>(data.data()), data.size());
    // Zero is no line feed, so the next one is written even if the data ended in one.
    last_ = 0;
}

int Compiler::reserve()
{
    if (counter_ > maximumObject)
        fault("the document needs more than 29999 objects");
    return counter_++;
}

void Compiler::beginObject(int number)
{
    if (number > maximumObject)
        fault("the document needs more than 29999 objects");
    offsets_[number] = out_.size();
    putint(number);
    puts(" 0 obj\n");
}

void Compiler::object(int number, std::string_view body)
{
    beginObject(number);
    puts(body);
    puts("\nendobj\n");
}

} // namespace zel::pdf::script
