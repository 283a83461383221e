/*
 * Converts a SlideShow to and from the text of a profile file and sets the order in which pictures
 * are listed. Loading parses a ProfileFile and reads the numbered names and the four settings from
 * it. Saving checks the names, builds the whole text in memory and writes it in one go.
 */
#include "publish/slideshow/SlideShowFile.h"

#include "base/SafeFile.h"

#include <QString>

#include <algorithm>

namespace zel::publish {

SlideShow readSlideShow(const ProfileFile& file)
{
    SlideShow show;
    for (int key = 0;; ++key) {
        const std::string path = file.text("FILES", std::to_string(key));
        // Keys are asked for in turn, so with "0", "1" and "3" present the list ends after two
        // pictures.
        if (path.empty())
            break;
        show.files.push_back(path);
    }
    // The fallbacks equal the member defaults of SlideShow, so a file without [PARAMS] gives the
    // same settings as a new show.
    show.caption = file.integer("PARAMS", "caption", 0);
    show.opening = file.integer("PARAMS", "opening", 0);
    show.closing = file.integer("PARAMS", "closing", 0);
    show.delay = file.integer("PARAMS", "delay", 5);
    return show;
}

std::string slideShowText(const SlideShow& show)
{
    std::string text = "[FILES]\r\n";
    for (size_t key = 0; key < show.files.size(); ++key)
        text += std::to_string(key) + "=" + show.files[key] + "\r\n";
    text += "[PARAMS]\r\n";
    text += "caption=" + std::to_string(show.caption) + "\r\n";
    text += "opening=" + std::to_string(show.opening) + "\r\n";
    text += "closing=" + std::to_string(show.closing) + "\r\n";
    text += "delay=" + std::to_string(show.delay) + "\r\n";
    return text;
}

Result<SlideShow> loadSlideShow(const std::filesystem::path& path)
{
    auto file = ProfileFile::load(path);
    if (!file)
        return fail(file.error());
    return readSlideShow(*file);
}

// The names are checked before the write begins, so a refused save leaves a file already at that
// path as it was.
Status saveSlideShow(const SlideShow& show, const std::filesystem::path& path)
{
    // A line break would end the line and turn the rest of the name into a key of its own.
    for (const std::string& file : show.files)
        if (file.find_first_of("\r\n") != std::string::npos)
            return fail("the slide show cannot hold a name with a line break: " + file);
    return writeFileAtomically(path, asBytes(slideShowText(show)));
}

void sortForShow(std::vector<std::string>& files)
{
    // Compares whole paths by character, so the folder counts before the file name and "10.jpg"
    // comes before "2.jpg". "A.jpg" and "a.jpg" count as equal and stay in the order given.
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive)
            < 0;
    });
}

} // namespace zel::publish
