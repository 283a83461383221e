/*
 * Keeps an ordered list of name and folder pairs and moves it to and from numbered profile rows.
 * Adding and renaming pass the same name check, so the names they store hold no bar and load can
 * split a row at its first one.
 */
#include "core/settings/Favorites.h"

namespace zel::core {

Status Favorites::checkName(std::string_view name)
{
    if (name.empty())
        return fail("请输入收藏夹的名称。");
    if (name.find('|') != std::string_view::npos)
        return fail("收藏夹的名称不能包含字符 “|”。");
    // The limit counts letters, not bytes, so a copy is cut and compared: 256 letters lose one and
    // fail, while 255 Chinese letters in 765 bytes pass.
    std::string cut(name);
    cutText(cut, nameLimit);
    if (cut.size() < name.size())
        return fail("收藏夹的名称太长。");
    return ok();
}

Status Favorites::add(std::string_view name, std::string_view folder)
{
    if (entries.size() >= capacity)
        return fail("收藏夹已满：最多可以保存 20 个文件夹。");
    if (auto checked = checkName(name); !checked)
        return checked;
    entries.push_back({std::string(name), std::string(folder)});
    return ok();
}

Status Favorites::rename(size_t row, std::string_view name)
{
    if (row >= entries.size())
        return fail("没有这个收藏夹。");
    if (auto checked = checkName(name); !checked)
        return checked;
    entries[row].name = name;
    return ok();
}

void Favorites::remove(size_t row)
{
    if (row < entries.size())
        entries.erase(entries.begin() + std::ptrdiff_t(row));
}

void Favorites::load(const ProfileFile& profile, std::string_view section)
{
    entries.clear();
    for (size_t row = 0; row < capacity; ++row) {
        const auto value = profile.value(section, std::to_string(row));
        if (!value)
            break;
        FavoriteEntry entry;
        // Only the first bar splits, so a folder may hold one: "a|b|c" gives name "a" and folder
        // "b|c".
        if (const size_t bar = value->find('|'); bar != std::string::npos) {
            entry.name = value->substr(0, bar);
            entry.folder = value->substr(bar + 1);
            cutText(entry.name, nameLimit);
        }
        entries.push_back(std::move(entry));
    }
}

void Favorites::save(ProfileFile& profile, std::string_view section) const
{
    // Without the removal, a list shortened from five rows to four would leave the old "4" for
    // load to read.
    profile.removeSection(section);
    profile.addSection(section);
    for (size_t row = 0; row < entries.size() && row < capacity; ++row)
        profile.set(section, std::to_string(row), entries[row].name + "|" + entries[row].folder);
}

} // namespace zel::core
