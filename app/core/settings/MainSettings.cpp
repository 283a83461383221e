/*
 * Describes the main settings as a table and brings loaded values into a usable range. fields()
 * pairs each settings name with its member, and repair() then works on the members of one object.
 * Loading has to come before repair(), because a value loaded later would bypass its checks.
 * repair() changes only the object in memory, and its limits for the format rows come from the
 * current filter and target lists, not from constants.
 */
#include "core/settings/MainSettings.h"

#include "core/formats/SourceFilters.h"
#include "core/formats/TargetTables.h"
#include "core/settings/UserFolders.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace zel::core {

// Builds the table once, on the first call, and returns a view of it. The rows hold pointers to
// members and not values, so one table serves every MainSettings object.
std::span<const Field<MainSettings>> MainSettings::fields()
{
    using S = MainSettings;
    // The storage kind follows the default in the argument order, so recreatePathVideo and
    // previous_display_liste_as spell out 0 just to reach NotStored. The save folders of images,
    // audio and video are WrittenAtOnce, while pathSaveHTML is Stored like the launch folders.
    // Colours are 0x00BBGGRR: 0xFAF0BC in main_brush is blue 250, green 240, red 188.
    static const Field<S> table[]{
        {"installPath", &S::installPath, std::string_view{}, Storage::NotStored},
        {"pathLaunchImages", &S::pathLaunchImages, std::string_view{}, Storage::Stored},
        {"pathSaveImages", &S::pathSaveImages, std::string_view{}, Storage::WrittenAtOnce},
        {"pathLaunchAudio", &S::pathLaunchAudio, std::string_view{}, Storage::Stored},
        {"pathSaveAudio", &S::pathSaveAudio, std::string_view{}, Storage::WrittenAtOnce},
        {"pathLaunchVideo", &S::pathLaunchVideo, std::string_view{}, Storage::Stored},
        {"pathSaveVideo", &S::pathSaveVideo, std::string_view{}, Storage::WrittenAtOnce},
        {"pathSaveHTML", &S::pathSaveHTML, std::string_view{}, Storage::Stored},
        {"pathTemp", &S::pathTemp, std::string_view{}, Storage::Stored},
        {"iniEffectsPath", &S::iniEffectsPath, std::string_view{}, Storage::Stored},
        {"pathMask", &S::pathMask, std::string_view{}, Storage::Stored},
        {"makerAddress", &S::makerAddress, std::string_view{}, Storage::Stored},
        {"first_time", &S::first_time, 1},
        {"launch_liste", &S::launch_liste, 1},
        {"formatInImage", &S::formatInImage},
        {"formatOutImage", &S::formatOutImage},
        {"formatInAudio", &S::formatInAudio},
        {"formatOutAudio", &S::formatOutAudio},
        {"formatInVideo", &S::formatInVideo},
        {"formatOutVideo", &S::formatOutVideo},
        {"bip", &S::bip},
        {"add_a_grid", &S::add_a_grid},
        {"grid_width", &S::grid_width},
        {"undo_memory", &S::undo_memory},
        {"askIfExists", &S::askIfExists},
        {"deleteafterconversion", &S::deleteafterconversion},
        {"activate_filters", &S::activate_filters},
        {"ask_copyto", &S::ask_copyto},
        {"tooltips", &S::tooltips, 1},
        {"recreatePathImage", &S::recreatePathImage},
        {"recreatePathAudio", &S::recreatePathAudio},
        {"recreatePathVideo", &S::recreatePathVideo, 0, Storage::NotStored},
        {"maximize", &S::maximize},
        {"target_form", &S::target_form},
        {"thumbnail_size", &S::thumbnail_size, 80},
        {"main_texture", &S::main_texture, 1},
        {"main_texture_file", &S::main_texture_file, std::string_view{}, Storage::Stored},
        {"main_brush", &S::main_brush, 0xFAF0BC},
        {"view_texture", &S::view_texture},
        {"view_texture_file", &S::view_texture_file, std::string_view{}, Storage::Stored},
        {"view_brush", &S::view_brush},
        {"view_brush_hatch", &S::view_brush_hatch, 1},
        {"last_save_from_view", &S::last_save_from_view},
        {"main_text_bold", &S::main_text_bold, 1},
        {"main_text_color", &S::main_text_color, 255},
        {"list", &S::list},
        {"multi_colonnes", &S::multi_colonnes},
        {"display_liste_as", &S::display_liste_as, 5},
        {"previous_display_liste_as", &S::previous_display_liste_as, 0, Storage::NotStored},
        {"scan_zip", &S::scan_zip},
        {"open_in_previous_folder", &S::open_in_previous_folder},
        {"plug_use_lame", &S::plug_use_lame},
        {"plug_use_blade", &S::plug_use_blade},
        {"add_to_explorer", &S::add_to_explorer},
        {"remember_last_position", &S::remember_last_position},
        {"last_top_position", &S::last_top_position},
        {"last_left_position", &S::last_left_position},
        {"last_width", &S::last_width},
        {"last_height", &S::last_height},
        {"tooltipsOnList1", &S::tooltipsOnList1},
        {"double_click", &S::double_click},
        {"keepDateTime", &S::keepDateTime},
        {"thumbnail_from", &S::thumbnail_from, 0xFFFFFF},
        {"thumbnail_to", &S::thumbnail_to, 0x808080},
        {"highlightWebFiles", &S::highlightWebFiles},
        {"select_on_drag", &S::select_on_drag},
        {"isInStartMenu", &S::isInStartMenu},
        {"isOnDesktop", &S::isOnDesktop},
        {"isInProgramsMenu", &S::isInProgramsMenu},
        {"toolbar_type", &S::toolbar_type, 2},
        {"show_exif", &S::show_exif},
        {"show_iptc", &S::show_iptc},
        {"exif_rotate", &S::exif_rotate},
        {"do_not_display_if_greater_than", &S::do_not_display_if_greater_than},
        {"greater_than", &S::greater_than},
        {"video_first_frame", &S::video_first_frame},
        {"video_percent", &S::video_percent},
        {"browse_include_hidden", &S::browse_include_hidden},
        {"browse_type", &S::browse_type},
        {"dessin_width", &S::dessin_width},
        {"dessin_cf", &S::dessin_cf},
        {"dessin_width_transparent", &S::dessin_width_transparent},
        {"dessin_cf_transparent", &S::dessin_cf_transparent},
        {"xor_pencil", &S::xor_pencil},
    };
    return table;
}

// Replaces only values that fail a check, so a second call leaves repaired numbers as they are.
// The numeric steps don't depend on each other; only the temporary folder has a fallback order.
void MainSettings::repair()
{
    // Only -1 is turned into 0; the choices 0 and 1 pass through.
    if (select_on_drag == -1)
        select_on_drag = 0;
    // 80 is also the default in the table and in the member's initializer, so the three places
    // belong together.
    if (thumbnail_size == 0)
        thumbnail_size = 80;
    // A saved row of a list that has since grown shorter selects its last row.
    const auto clampRow
        = [](int& row, size_t count) { row = std::clamp(row, 0, std::max(int(count) - 1, 0)); };
    // With 5 rows a saved 9 becomes 4 and a saved -2 becomes 0. The count is turned into an int
    // before 1 is subtracted, so an empty list gives -1, which max raises to 0, and the row ends
    // at 0 with valid clamp bounds.
    clampRow(formatInImage, sourceFilterRows(Category::Images).size());
    clampRow(formatInAudio, sourceFilterRows(Category::Audio).size());
    clampRow(formatInVideo, sourceFilterRows(Category::Video).size());
    clampRow(formatOutImage, targetRows(Category::Images).size());
    clampRow(formatOutAudio, targetRows(Category::Audio).size());
    clampRow(formatOutVideo, targetRows(Category::Video).size());
    // The viewer's save-as row indexes the same image target list as formatOutImage, so it takes
    // the same limit.
    clampRow(last_save_from_view, targetRows(Category::Images).size());
    // Only the lower bound is enforced here; a large row number stays as it was stored.
    browse_type = std::max(browse_type, 0);
    // The five categories are numbered 0 to 4, so a stored 7 opens category 4 and a negative one
    // opens category 0.
    launch_liste = std::clamp(launch_liste, 0, 4);
    // A temporary folder that the user has set is kept without looking at the disk.
    if (pathTemp.empty()) {
        std::error_code error;
        // The overload with an error code reports failure by returning an empty path instead of
        // throwing, so repair() goes on and the next test supplies a fixed folder.
        pathTemp = std::filesystem::temp_directory_path(error).string();
        if (pathTemp.empty())
            pathTemp = "/tmp";
    }
    // Only an empty string counts as missing. A path that names a folder is left alone, whether or
    // not that folder exists.
    const auto fill = [](std::string& path, UserFolder folder) {
        if (path.empty())
            path = userFolder(folder).string();
    };
    // Start and target folder of a category get the same user folder when both are empty. The
    // other paths, such as pathMask and pathSaveHTML, may stay empty after repair().
    fill(pathLaunchImages, UserFolder::Pictures);
    fill(pathSaveImages, UserFolder::Pictures);
    fill(pathLaunchAudio, UserFolder::Music);
    fill(pathSaveAudio, UserFolder::Music);
    fill(pathLaunchVideo, UserFolder::Videos);
    fill(pathSaveVideo, UserFolder::Videos);
}

} // namespace zel::core
