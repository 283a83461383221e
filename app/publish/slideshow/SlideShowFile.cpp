#include "publish/slideshow/SlideShowFile.h"

#include <QString>

#include <algorithm>

namespace zel::publish {

SlideShow readSlideShow(const ProfileFile& file)
{
    SlideShow show;
    for (int key = 0;; ++key) {
        const std::string path = file.text("FILES", std::to_string(key));
        if (path.empty())
            break;
        show.files.push_back(path);
    }
    show.caption = file.integer("PARAMS", "caption", 0);
    show.opening = file.integer("PARAMS", "opening", 0);
    show.closing = file.integer("PARAMS", "closing", 0);
    show.delay = file.integer("PARAMS", "delay", 5);
    return show;
}

ProfileFile slideShowProfile(const SlideShow& show)
{
    ProfileFile file;
    file.addSection("FILES");
    for (size_t key = 0; key < show.files.size(); ++key)
        file.set("FILES", std::to_string(key), show.files[key]);
    file.setInteger("PARAMS", "caption", show.caption);
    file.setInteger("PARAMS", "opening", show.opening);
    file.setInteger("PARAMS", "closing", show.closing);
    file.setInteger("PARAMS", "delay", show.delay);
    return file;
}

Result<SlideShow> loadSlideShow(const std::filesystem::path& path)
{
    auto file = ProfileFile::load(path);
    if (!file)
        return fail(file.message());
    return readSlideShow(*file);
}

Status saveSlideShow(const SlideShow& show, const std::filesystem::path& path)
{
    return slideShowProfile(show).save(path);
}

void sortForShow(std::vector<std::string>& files)
{
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive)
            < 0;
    });
}

} // namespace zel::publish
