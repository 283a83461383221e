// MainSettings: the program-wide paths and switches of the main settings section, and the
// viewer's drawing tools beside them. Target folders are chosen from the target-folder lists.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct MainSettings
{
    static constexpr std::string_view key = "";
    static std::span<const Field<MainSettings>> fields();
    // Values that the program cannot use: a stored -1 for dropping, a thumbnail edge of 0, no
    // temporary folder. Start and target folders that are missing become the user's pictures,
    // music and videos folders.
    void repair();

    std::string installPath; // install folder of the program
    std::string pathLaunchImages; // default input (start) folder of the images category
    std::string pathSaveImages; // current target folder of the images category; filled from the
                                // target-folder list
    std::string pathLaunchAudio; // default input folder of the audio category
    std::string pathSaveAudio; // current target folder of the audio category
    std::string pathLaunchVideo; // default input folder of the video category
    std::string pathSaveVideo; // current target folder of the video category
    std::string pathSaveHTML; // read at start and written back at exit; no other part of the
                              // program uses it
    std::string pathTemp; // folder for intermediate files
    std::string iniEffectsPath; // path of the current effects file
    std::string pathMask; // folder of mask pictures (effects and publishing)
    std::string makerAddress; // the maker's web address that pages and boxes name; none: empty
    int first_time = 1; // nonzero: the main window shows its first-run notice and opens the
                        // settings sheet once, then clears the field
    int launch_liste = 1; // category opened at start: 0 audio, 1 images, 2 text, 3 video, 4
                          // resources (the browse preference page offers the first four)
    int formatInImage = 0; // selected row of the image source-filter list
    int formatOutImage = 0; // selected row of the image target list
    int formatInAudio = 0; // selected row of the audio source-filter list
    int formatOutAudio = 0; // selected row of the audio target list
    int formatInVideo = 0; // selected row of the video source-filter list
    int formatOutVideo = 0; // selected row of the video target list
    int bip = 0; // beep when a batch conversion ends
    int add_a_grid = 0; // viewer: draw a grid over the picture
    int grid_width = 0; // viewer: spacing of that grid in pixels
    // viewer: megabytes of undo steps kept in memory; 0 a quarter of the machine's memory
    int undo_memory = 0;
    int askIfExists = 0; // ask what to do when a target file already exists
    int deleteafterconversion = 0; // delete the converted source files after a batch
    int activate_filters = 0; // batch effects on: conversions apply `FilterSettings`
    int ask_copyto = 0; // selected entry of the existing-file choice of the copy/move dialog
    int tooltips = 1; // show tooltips
    int recreatePathImage = 0; // images: rebuild the source's folder path below the target folder
    int recreatePathAudio = 0; // the same for audio
    int recreatePathVideo = 0; // the same for video; edited by the folders page, not stored
    int maximize = 0; // main window maximized; set from the window's state at exit
    int target_form = 0; // numbering of files extracted from multi-frame sources: 0 base name,
                         // underscore and a zero-padded number; 1 base name and a plain number (the
                         // widths belong to the conversion paths)
    int thumbnail_size = 80; // edge of a thumbnail in pixels
    int main_texture = 1; // 1 when the file list has a background (colour or texture picture)
    std::string main_texture_file; // texture picture of the file-list background
    int main_brush = 0xFAF0BC; // background colour of the file list (0x00BBGGRR; 0 none)
    int view_texture = 0; // viewer background is a texture picture
    std::string view_texture_file; // texture picture of the viewer background
    int view_brush = 0; // viewer background colour
    int view_brush_hatch = 1; // viewer background drawn as a hatch pattern
    int last_save_from_view = 0; // last format row chosen in the viewer's save-as dialog
    int main_text_bold = 1; // thumbnail captions in bold
    int main_text_color = 255; // thumbnail caption colour
    int list = 0; // chooses the picture of one main-toolbar button; not changed by the program
    int multi_colonnes = 0; // kept from run to run
    int display_liste_as = 5; // view mode of the file list
    int previous_display_liste_as = 0; // view mode in force before the last change; not stored
    int scan_zip = 0; // treat archives (zip, lha, arj and the like) as browsable folders
    int open_in_previous_folder = 0; // start in the default input folder of the start category
    int plug_use_lame = 0; // MP3 targets are encoded with the LAME program
    int plug_use_blade = 0; // MP3 targets are encoded with the BladeEnc program
    int add_to_explorer = 0; // the file manager's context-menu extension is registered
    int remember_last_position = 0; // keep the main window's position and size between runs
    int last_top_position = 0; // top edge of the main window (screen pixels)
    int last_left_position = 0; // left edge of the main window
    int last_width = 0; // width of the main window
    int last_height = 0; // height of the main window
    int tooltipsOnList1 = 0; // tooltips on the thumbnail list
    int double_click = 0; // double-click on an image name: 0 selects it, 1 opens it
    int keepDateTime = 0; // targets take the date and time of their source file
    int thumbnail_from = 0xFFFFFF; // start colour of the thumbnail background gradient (0x00BBGGRR)
    int thumbnail_to = 0x808080; // end colour of that gradient
    int highlightWebFiles = 0; // highlight web formats in the details view
    int select_on_drag = 0; // files dropped on the main window: 0 shows the dropped file, 1 selects
                            // the dropped files
    int isInStartMenu = 0; // a shortcut exists in the Start menu
    int isOnDesktop = 0; // an icon exists on the desktop
    int isInProgramsMenu = 0; // a shortcut exists in the Programs menu
    int toolbar_type = 2; // kind of main toolbar
    int show_exif = 0; // show the EXIF marker on thumbnails
    int show_iptc = 0; // show the IPTC marker on thumbnails
    int exif_rotate = 0; // turn pictures by their EXIF orientation
    int do_not_display_if_greater_than = 0; // no thumbnail for files above the size limit
    int greater_than = 0; // that size limit, in KB
    int video_first_frame
        = 0; // video thumbnails: 1 from the first frame, 0 from the position `video_percent`
    int video_percent = 0; // position of the video preview frame, in percent of the length
    int browse_include_hidden = 0; // the folder tree shows hidden folders
    int browse_type = 0; // start location of the folder tree: selected row of the main window's
                         // browse-root list

    // The viewer's drawing tools.
    int dessin_width = 0; // pencil width
    int dessin_cf = 0; // pencil colour
    int dessin_width_transparent = 0; // transparent-pencil width
    int dessin_cf_transparent = 0; // transparent-pencil colour
    int xor_pencil = 0; // the pencil draws by inverting
};

} // namespace zel::core
