/*
 * Walks the tree of a compound document depth first with libgsf and appends its streams to one
 * string, with nothing between them. That string is shared by every level of the walk, so the size
 * limit holds for the whole document. A stream that cannot be read is left out, and a document
 * that yields no bytes is an error.
 */
#include "zelread/Streams.h"

#include <gsf/gsf.h>

#include <cstdint>

namespace zelread {

namespace {

constexpr int64_t mostBytes = int64_t{512} << 20;

void appendStreams(GsfInfile* folder, std::string& out, int depth)
{
    const int count = gsf_infile_num_children(folder);
    for (int index = 0; index < count && out.size() < size_t(mostBytes); ++index) {
        GsfInput* child = gsf_infile_child_by_index(folder, index);
        if (child == nullptr)
            continue;
        // A stream can be a GsfInfile too; its child count of -1 tells it from a folder.
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            if (depth < 16)
                appendStreams(GSF_INFILE(child), out, depth + 1);
        } else {
            const gsf_off_t size = gsf_input_size(child);
            // A stream that would pass the limit is skipped whole: after 500 MiB, one of 20 MiB is
            // left out, but a later one of 10 MiB still fits.
            if (size > 0 && int64_t(out.size()) + size <= mostBytes) {
                const size_t at = out.size();
                out.resize(at + size_t(size));
                if (gsf_input_read(child, size_t(size), reinterpret_cast<guint8*>(out.data() + at))
                    == nullptr)
                    out.resize(at);
            }
        }
        g_object_unref(child);
    }
}

} // namespace

Output joinStreams(const char* path)
{
    gsf_init();
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(path, &error);
    if (input == nullptr) {
        g_clear_error(&error);
        return failure("the file cannot be opened");
    }
    GsfInfile* storage = gsf_infile_msole_new(input, &error);
    g_object_unref(input);
    if (storage == nullptr) {
        g_clear_error(&error);
        return failure("the file is not a compound document");
    }
    Output output;
    appendStreams(storage, output.bytes, 0);
    g_object_unref(storage);
    if (output.bytes.empty())
        return failure("the compound document holds no data");
    return output;
}

} // namespace zelread
