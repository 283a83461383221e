// The maker-note tag tables, one for each maker and for each array that a note expands. The
// misspelt names and units are those that stored files and scripts already know.
#include "imaging/exif/ExifTags.h"

namespace zel::exif {

namespace {

// Asahi/Pentax
const ValueName makerAsahiPentaxValues0[] = {
    {0, "Economy"},
    {1, "Fine"},
    {2, "Super Fine"},
    {-1, "Unknown"},
};
// The codes have gaps, so an entry has to be found by comparing its code and not by using the code
// as an index: 22 sits at index 3. The closing -1 entry ends the list, as it does in the other
// value tables here.
const ValueName makerAsahiPentaxValues1[] = {
    {0, "640x480"},
    {2, "1024x768"},
    {4, "1600x1200"},
    {22, "2304x1728"},
    {-1, "Unknown"},
};
// Codes 1 and 2 both read "Macro", so the text can't be turned back into the stored number. Keep
// both entries, or one of the two codes loses its name.
const ValueName makerAsahiPentaxValues2[] = {
    {0, "Normal"},
    {1, "Macro"},
    {2, "Macro"},
    {3, "Infinity"},
    {-1, "Unknown"},
};
// White balance codes are private to each maker. Here 3 is "Fluorescent" and 4 "Tungsten", while
// the Canon shot table has 3 as "Tungsten" and 4 as "Fluorescent", so these lists can't be shared.
const ValueName makerAsahiPentaxValues3[] = {
    {0, "Auto"},
    {1, "Daylight"},
    {2, "Shade"},
    {3, "Fluorescent"},
    {4, "Tungsten"},
    {5, "Manual"},
    {-1, "Unknown"},
};
// The codes don't rise with strength. From weakest to strongest the order is 0, 3, 1, 4, 2, so
// comparing the numbers says nothing about which setting is stronger.
const ValueName makerAsahiPentaxValues4[] = {
    {0, "Soft"},
    {1, "Normal"},
    {2, "Hard"},
    {3, "Medium Soft"},
    {4, "Medium Hard"},
    {-1, "Unknown"},
};
// Holds the same entries as the saturation list above, in an array of its own; a change made to
// one doesn't reach the other.
const ValueName makerAsahiPentaxValues5[] = {
    {0, "Soft"},
    {1, "Normal"},
    {2, "Hard"},
    {3, "Medium Soft"},
    {4, "Medium Hard"},
    {-1, "Unknown"},
};
// The third copy of the five-step scale, used by the sharpness row. A correction that applies to
// the whole scale has to be made in all three arrays.
const ValueName makerAsahiPentaxValues6[] = {
    {0, "Soft"},
    {1, "Normal"},
    {2, "Hard"},
    {3, "Medium Soft"},
    {4, "Medium Hard"},
    {-1, "Unknown"},
};
// Each row gives the tag, a short property name, a readable title and the value table, or nullptr
// when the number has no names. The digit at the end of a value table's name is the index of its
// row, counted from 0: "AsahiFocus" is row 2 and uses makerAsahiPentaxValues2. The 0xFFFF row
// closes the table and holds the name for unknown entries.
const TagRow makerAsahiPentaxRows[] = {
    {0x8, 0, 0, 0x41, "AsahiQuality", "Quality Level", makerAsahiPentaxValues0},
    {0x9, 0, 0, 0x41, "AsahiRes", "Recorded Pixels", makerAsahiPentaxValues1},
    {0xD, 0, 0, 0x41, "AsahiFocus", "Focusing Mode", makerAsahiPentaxValues2},
    {0x19, 0, 0, 0x41, "AsahiWhiteB", "White Balance", makerAsahiPentaxValues3},
    {0x1F, 0, 0, 0x41, "AsahiSaturate", "Saturation", makerAsahiPentaxValues4},
    {0x20, 0, 0, 0x41, "AsahiContrast", "Contrast", makerAsahiPentaxValues5},
    {0x21, 0, 0, 0x41, "AsahiSharp", "Sharpness", makerAsahiPentaxValues6},
    {0xFFFF, 0, 0, 0x41, "AsahiUnknown", "Asahi Unknown", nullptr},
};

// Canon main
const TagRow makerCanonMainRows[] = {
    {0x1, 0, 0, 0x41, "Canon1Tag", "Canon Tag1 Offset", nullptr},
    {0x4, 0, 0, 0x41, "Canon4Tag", "Canon Tag4 Offset", nullptr},
    {0x6, 0, 0, 0x41, "ImageType", "Image Type", nullptr},
    {0x7, 0, 0, 0x41, "FirmwareVer", "Firmware Version", nullptr},
    {0x8, 0, 0, 0x41, "ImgNum", "Image Number", nullptr},
    {0x9, 0, 0, 0x41, "OwnerName", "Owner Name", nullptr},
    {0xC, 0, 0, 0x41, "Serial", "Serial Number", nullptr},
    {0xF, 0, 0, 0x41, "CustomFunc", "Custom Function", nullptr},
    {0x90, 0, 0, 0x41, "CustomFunc", "Custom Function", nullptr},
    {0x93, 0, 0, 0x41, "Canon93Tag", "Canon Tag93 Offset", nullptr},
    {0xA0, 0, 0, 0x41, "CanonA0Tag", "Canon TagA0 Offset", nullptr},
    {0xFFFF, 0, 0, 0x41, "CanonUnknown", "Canon Unknown", nullptr},
};

// Canon camera settings (array of tag 1)
const ValueName makerCanonCameraSettingsValues1[] = {
    {1, "Macro"},
    {2, "Normal"},
    {-1, "Unknown"},
};
// Quality starts at 2 and skips 4. Codes 0, 1 and 4 have no entry of their own.
const ValueName makerCanonCameraSettingsValues3[] = {
    {2, "Normal"},
    {3, "Fine"},
    {5, "Superfine"},
    {-1, "Unknown"},
};
// The list jumps from 6 to 16, so 7 to 15 have no name. Codes 3, 5 and 6 are three separate
// red-eye settings with their own texts; they are listed whole and not built from parts.
const ValueName makerCanonCameraSettingsValues4[] = {
    {0, "Off"},
    {1, "Auto"},
    {2, "On"},
    {3, "Red-Eye Reduction"},
    {4, "Slow-Synchro"},
    {5, "Red-Eye Reduction (Auto)"},
    {6, "Red-Eye Reduction (On)"},
    {16, "External Flash"},
    {-1, "Unknown"},
};
// Only 0 and 1 are named. The self-timer isn't a drive mode in this list; its length is the
// separate entry 0x2 of the same array.
const ValueName makerCanonCameraSettingsValues5[] = {
    {0, "Single"},
    {1, "Continuous"},
    {-1, "Unknown"},
};
// "Manual" stands under both 3 and 6, and "Single" and "Continuous" under 4 and 5 are entries
// apart from "One-Shot" and "AI Servo". The text alone therefore doesn't give back the code.
const ValueName makerCanonCameraSettingsValues6[] = {
    {0, "One-Shot"},
    {1, "AI Servo"},
    {2, "AI Focus"},
    {3, "Manual"},
    {4, "Single"},
    {5, "Continuous"},
    {6, "Manual"},
    {-1, "Unknown"},
};
// The size codes count downwards: 0 is the largest picture and 2 the smallest.
const ValueName makerCanonCameraSettingsValues7[] = {
    {0, "Large"},
    {1, "Medium"},
    {2, "Small"},
    {-1, "Unknown"},
};
// Scene programs and picture effects share one code range, so "Black & White" (6) and "Sepia" (7)
// come between "Night" and "Portrait". The codes 0 to 11 are without gaps.
const ValueName makerCanonCameraSettingsValues8[] = {
    {0, "Full Auto"},
    {1, "Manual"},
    {2, "Landscape"},
    {3, "Fast Shutter"},
    {4, "Slow Shutter"},
    {5, "Night"},
    {6, "Black & White"},
    {7, "Sepia"},
    {8, "Portrait"},
    {9, "Sports"},
    {10, "Macro/Close-Up"},
    {11, "Pan Focus"},
    {-1, "Unknown"},
};
// 65535 is -1 stored in 16 unsigned bits, hence "Low" next to 0 "Normal" and 1 "High". It must be
// written as 65535, because -1 is the closing entry. The code field holds both numbers, so it is
// signed and wider than 16 bits, and the two stay distinct.
const ValueName makerCanonCameraSettingsValues10[] = {
    {0, "Normal"},
    {1, "High"},
    {65535, "Low"},
    {-1, "Unknown"},
};
// Saturation uses the same signed step as contrast: a stored 65535 means one step below normal and
// not a large value.
const ValueName makerCanonCameraSettingsValues11[] = {
    {0, "Normal"},
    {1, "High"},
    {65535, "Low"},
    {-1, "Unknown"},
};
// As with contrast and saturation, the lower step is listed as 65535. Changing it to -1 would put
// a second closing code in the middle of the list.
const ValueName makerCanonCameraSettingsValues12[] = {
    {0, "Normal"},
    {1, "High"},
    {65535, "Low"},
    {-1, "Unknown"},
};
// From 16 on, each code doubles the speed: 50 times 2 to the power (code - 16). Code 18 gives 50 x
// 4 = 200. Code 15 is "Auto" and lies outside that rule. The speeds are texts, so they can't be
// used as numbers without parsing.
const ValueName makerCanonCameraSettingsValues13[] = {
    {15, "Auto"},
    {16, "50"},
    {17, "100"},
    {18, "200"},
    {19, "400"},
    {-1, "Unknown"},
};
// Codes 0 and 5 have similar but different texts, "Center Weighted Average" and "Center-Weighted".
// They are two entries and shouldn't be merged. Codes 1 and 2 have no name.
const ValueName makerCanonCameraSettingsValues14[] = {
    {0, "Center Weighted Average"},
    {3, "Evaluative"},
    {4, "Partial"},
    {5, "Center-Weighted"},
    {-1, "Unknown"},
};
// Both 1 and 2 read "Auto", so two stored codes give one text. The numbers 4 to 6 are left without
// an entry.
const ValueName makerCanonCameraSettingsValues15[] = {
    {0, "Manual"},
    {1, "Auto"},
    {2, "Auto"},
    {3, "Close-Up (Macro Mode)"},
    {7, "Infinity Mode"},
    {8, "Locked (Pan Mode)"},
    {-1, "Unknown"},
};
// This is the exposure program of entry 0x14. The scene programs of entry 0xB are a separate list
// with its own numbers: 4 is "Manual" here but "Slow Shutter" there.
const ValueName makerCanonCameraSettingsValues17[] = {
    {0, "Easy Shooting"},
    {1, "Program"},
    {2, "Tv-Priority"},
    {3, "Av-Priority"},
    {4, "Manual"},
    {5, "A-DEP"},
    {6, "DEP"},
    {-1, "Unknown"},
};
// The first column is the position in the array and not a tag of the note itself: entry 0 is the
// length and entry 7 the focus mode. Positions without a row, such as 6, 8 and 9, have no name of
// their own. The value tables are numbered by row index, so entry 0x7, which is row 6, uses
// makerCanonCameraSettingsValues6. A row inserted in the middle shifts that match.
const TagRow makerCanonCameraSettingsRows[] = {
    {0x0, 0, 0, 0x41, "Canon1Len", "Canon Tag1 Length", nullptr},
    {0x1, 0, 0, 0x41, "CanonMacroMode", "Macro Mode", makerCanonCameraSettingsValues1},
    {0x2, 0, 0, 0x41, "CanonTimerLen", "Self-Timer Length", nullptr},
    {0x3, 0, 0, 0x41, "CanonQuality", "Compression Setting", makerCanonCameraSettingsValues3},
    {0x4, 0, 0, 0x41, "CanonFlashMode", "Flash Mode", makerCanonCameraSettingsValues4},
    {0x5, 0, 0, 0x41, "CanonDriveMode", "Drive Mode", makerCanonCameraSettingsValues5},
    {0x7, 0, 0, 0x41, "CanonFocusMode", "Focus Mode", makerCanonCameraSettingsValues6},
    {0xA, 0, 0, 0x41, "CanonImageSize", "Image Size", makerCanonCameraSettingsValues7},
    {0xB, 0, 0, 0x41, "CanonShootMode", "Shooting Mode", makerCanonCameraSettingsValues8},
    {0xC, 0, 0, 0x41, "CanonDigiZoom", "Digital Zoom", nullptr},
    {0xD, 0, 0, 0x41, "CanonContrast", "Contrast", makerCanonCameraSettingsValues10},
    {0xE, 0, 0, 0x41, "CanonSaturate", "Saturation", makerCanonCameraSettingsValues11},
    {0xF, 0, 0, 0x41, "CanonSharpness", "Sharpness", makerCanonCameraSettingsValues12},
    {0x10, 0, 0, 0x41, "CanonISO", "ISO Speed Rating", makerCanonCameraSettingsValues13},
    {0x11, 0, 0, 0x41, "CanonMeterMode", "Metering Mode", makerCanonCameraSettingsValues14},
    {0x12, 0, 0, 0x41, "CanonFocusType", "Focus Type", makerCanonCameraSettingsValues15},
    {0x13, 0, 0, 0x41, "CanonAFPoint", "Autofocus Point", nullptr},
    {0x14, 0, 0, 0x41, "CanonExpMode", "Exposure Mode", makerCanonCameraSettingsValues17},
    {0x17, 0, 0, 0x41, "CanonMaxFocal", "Max Focal Length", nullptr},
    {0x18, 0, 0, 0x41, "CanonMinFocal", "Min Focal Length", nullptr},
    {0x19, 0, 0, 0x41, "CanonFocalUnits", "Focal Units/mm", nullptr},
    {0x1C, 0, 0, 0x41, "CanonFlashAct", "Flash Activity", nullptr},
    {0x1D, 0, 0, 0x41, "CanonFlashDet", "Flash Details", nullptr},
    {0x24, 0, 0, 0x41, "CanonDZoomRes", "Zoomed Resolution", nullptr},
    {0x25, 0, 0, 0x41, "CanonBZoomRes", "Base Zoom Resolution", nullptr},
    {0xFFFF, 0, 0, 0x41, "Canon01Unknown", "Canon Tag1 Unknown", nullptr},
};

// Canon shot information (array of tag 4)
const ValueName makerCanonShotInfoValues1[] = {
    {0, "Auto"},
    {1, "Daylight"},
    {2, "Cloudy"},
    {3, "Tungsten"},
    {4, "Fluorescent"},
    {5, "Flash"},
    {6, "Custom"},
    {7, "Black & White"},
    {8, "Shade"},
    {9, "Manual Temperature"},
    {-1, "Unknown"},
};
// The codes are EV steps in units of 1/32, held in 16 bits. 32 is 1 EV and 16 is 0.50 EV; 12 is
// 12/32 = 0.375, shown as the third step "0.33 EV". Negative values wrap: 65472 - 65536 = -64, and
// -64/32 = -2 EV. Only the listed half and third steps have a text.
const ValueName makerCanonShotInfoValues4[] = {
    {0, "0 EV"},
    {12, "0.33 EV"},
    {16, "0.50 EV"},
    {20, "0.67 EV"},
    {32, "1 EV"},
    {44, "1.33 EV"},
    {48, "1.50 EV"},
    {52, "1.67 EV"},
    {64, "2 EV"},
    {65472, "-2 EV"},
    {65484, "-1.67 EV"},
    {65488, "-1.50 EV"},
    {65492, "-1.33 EV"},
    {65504, "-1 EV"},
    {65516, "-0.67 EV"},
    {65520, "-0.50 EV"},
    {65524, "-0.33 EV"},
    {-1, "Unknown"},
};
// Again the first column is a position in the array, so 0x7 is its element 7 and has nothing to do
// with tag 7 of the main Canon table. The fourth column differs from row to row here, unlike in
// the camera settings, so a new row can't simply copy the value of its neighbour. Autofocus point
// is "CanonAFPoint2" because the camera settings already use "CanonAFPoint".
const TagRow makerCanonShotInfoRows[] = {
    {0x0, 0, 0, 0x8, "Canon4Len", "Canon Tag4 Length", nullptr},
    {0x7, 0, 0, 0x4, "CanonWhiteB", "White Balance", makerCanonShotInfoValues1},
    {0x9, 0, 0, 0x4, "CanonSequence", "Sequence Number", nullptr},
    {0xE, 0, 0, 0x1, "CanonAFPoint2", "Autofocus Point", nullptr},
    {0xF, 0, 0, 0x8, "CanonFlashBias", "Flash Bias", makerCanonShotInfoValues4},
    {0x13, 0, 0, 0x4, "CanonSubjDst", "Subject Distance", nullptr},
    {0xFFFF, 0, 0, 0x1, "Canon04Unknown", "Canon Tag4 Unknown", nullptr},
};

// Canon processing (array of tag 0xA0)
const TagRow makerCanonProcessingRows[] = {
    {0x0, 0, 0, 0x8, "CanonA0Len", "Canon TagA0 Length", nullptr},
    {0x9, 0, 0, 0x4, "CanonColorTemp", "Color Temperature", nullptr},
    {0xA, 0, 0, 0x4, "CanonColorMatrix", "Color Matrix", nullptr},
    {0xFFFF, 0, 0, 0x1, "CanonA0Unknown", "Canon TagA0 Unknown", nullptr},
};

// Canon file information (array of tag 0x93)
const TagRow makerCanonFileInfoRows[] = {
    {0x0, 0, 0, 0x8, "Canon93Len", "Canon Tag93 Length", nullptr},
    {0x1, 0, 0, 0x8, "CanonActuateMult", "Actuation Multiplier", nullptr},
    {0x2, 0, 0, 0x8, "CanonActuateCount", "Actuation Counter", nullptr},
    {0xFFFF, 0, 0, 0x1, "Canon93Unknown", "Canon Tag93 Unknown", nullptr},
};

// Canon D30/D60 custom functions
const ValueName makerCanonD30CustomValues0[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
// The text before the slash belongs to the shutter button and the text after it to the lock
// button, in the order of the row's title, "Shutter/AE lock buttons".
const ValueName makerCanonD30CustomValues1[] = {
    {0, "AF/AE Lock"},
    {1, "AE Lock/AF"},
    {2, "AF/AF Lock"},
    {3, "AE+Release/AE+AF"},
    {-1, "Unknown"},
};
// Mirror lockup has 0 as "Disabled". Other functions of this camera use the opposite order, so
// check the row before reusing a list.
const ValueName makerCanonD30CustomValues2[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    {-1, "Unknown"},
};
// 0 is the coarser step, 1/2, and 1 the finer one, 1/3. The code is neither the step nor its
// divisor.
const ValueName makerCanonD30CustomValues3[] = {
    {0, "1/2 Stop"},
    {1, "1/3 Stop"},
    {-1, "Unknown"},
};
// Here 0 is "Auto" and 1 is "Off", so a zero doesn't mean that the light is switched off.
const ValueName makerCanonD30CustomValues4[] = {
    {0, "Auto"},
    {1, "Off"},
    {-1, "Unknown"},
};
// The text of code 1 names the fixed speed itself, 1/200. That is part of a label and not a value
// read from the picture.
const ValueName makerCanonD30CustomValues5[] = {
    {0, "Auto"},
    {1, "1/200 (Fixed)"},
    {-1, "Unknown"},
};
// Two choices are packed into one code. The low bit is the auto cancellation, 0 enabled and 1
// disabled; the next bit picks the order of the bracket. Code 3 is 2 + 1, so the order is "-,0,+"
// and cancellation is disabled.
const ValueName makerCanonD30CustomValues6[] = {
    {0, "0,-,+/Enabled"},
    {1, "0,-,+/Disabled"},
    {2, "-,0,+/Enabled"},
    {3, "-,0,+/Disabled"},
    {-1, "Unknown"},
};
const ValueName makerCanonD30CustomValues7[] = {
    {0, "1st-Curtain Sync"},
    {1, "2nd-Curtain Sync"},
    {-1, "Unknown"},
};
// Code 0 stops autofocus and code 1 operates it, so neither stands for a button without a
// function.
const ValueName makerCanonD30CustomValues8[] = {
    {0, "AF Stop"},
    {1, "Operate AF"},
    {2, "Lock AE & Start Timer"},
    {-1, "Unknown"},
};
// The order is reversed against mirror lockup: 0 is "Enabled" and 1 is "Disabled". Swapping in one
// of the other Disabled/Enabled lists would compile and report the opposite.
const ValueName makerCanonD30CustomValues9[] = {
    {0, "Enabled"},
    {1, "Disabled"},
    {-1, "Unknown"},
};
// 0 is "Top" on this camera. The 10D list has the same three texts in another order, with "Top" as
// 2, so the two can't be exchanged.
const ValueName makerCanonD30CustomValues10[] = {
    {0, "Top"},
    {1, "Previous (Volatile)"},
    {2, "Previous"},
    {-1, "Unknown"},
};
// Code 2 is "Change ISO Speed" here but "Change Parameters" in the 10D list for the same button,
// and 3 differs as well.
const ValueName makerCanonD30CustomValues11[] = {
    {0, "Not Assigned"},
    {1, "Change Quality"},
    {2, "Change ISO Speed"},
    {3, "Select Parameters"},
    {-1, "Unknown"},
};
// Sensor cleaning has 0 as "Disabled", the same order as mirror lockup.
const ValueName makerCanonD30CustomValues12[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    {-1, "Unknown"},
};
// The superimposed display is on at 0 and off at 1, the reverse of the Off/On list used by the
// noise reduction of function 1.
const ValueName makerCanonD30CustomValues13[] = {
    {0, "On"},
    {1, "Off"},
    {-1, "Unknown"},
};
// The title asks whether the shutter releases without a card, so 0, "Yes", means that it does.
const ValueName makerCanonD30CustomValues14[] = {
    {0, "Yes"},
    {1, "No"},
    {-1, "Unknown"},
};
// The numbered rows all have the property name "D30Custom"; only the tag and the title tell the
// functions apart, so a search by name can't pick out one of them. The functions start at 1, which
// makes the suffix of each value table one less than its tag: function 7 uses
// makerCanonD30CustomValues6.
const TagRow makerCanonD30CustomRows[] = {
    {0x1, 0, 0, 0x8, "D30Custom", "Long exposure noise reduction", makerCanonD30CustomValues0},
    {0x2, 0, 0, 0x8, "D30Custom", "Shutter/AE lock buttons", makerCanonD30CustomValues1},
    {0x3, 0, 0, 0x8, "D30Custom", "Mirror lockup", makerCanonD30CustomValues2},
    {0x4, 0, 0, 0x8, "D30Custom", "Tv/Av and exposure level", makerCanonD30CustomValues3},
    {0x5, 0, 0, 0x8, "D30Custom", "AF-assist light", makerCanonD30CustomValues4},
    {0x6, 0, 0, 0x8, "D30Custom", "Av mode shutter speed", makerCanonD30CustomValues5},
    {0x7, 0, 0, 0x8, "D30Custom", "AEB sequence/auto cancellation", makerCanonD30CustomValues6},
    {0x8, 0, 0, 0x8, "D30Custom", "Shutter curtain sync", makerCanonD30CustomValues7},
    {0x9, 0, 0, 0x8, "D30Custom", "Lens AF stop button", makerCanonD30CustomValues8},
    {0xA, 0, 0, 0x8, "D30Custom", "Fill flash auto reduction", makerCanonD30CustomValues9},
    {0xB, 0, 0, 0x8, "D30Custom", "Menu button return position", makerCanonD30CustomValues10},
    {0xC, 0, 0, 0x8, "D30Custom", "Shooting Set button function", makerCanonD30CustomValues11},
    {0xD, 0, 0, 0x8, "D30Custom", "Sensor cleaning", makerCanonD30CustomValues12},
    {0xE, 0, 0, 0x8, "D30Custom", "Superimposed display", makerCanonD30CustomValues13},
    {0xF, 0, 0, 0x8, "D30Custom", "Shutter release w/o CF card", makerCanonD30CustomValues14},
    {0xFFFF, 0, 0, 0x1, "D30CustomUnknown", "Canon D30/D60 Custom Unknown", nullptr},
};

// Canon 1D custom functions (tag 0x90)
const ValueName makerCanon1DCustomValues0[] = {
    {0, "Ec-N, R"},
    {1, "Ec-A,B,C,CII,CIII,D,H,I,L"},
    {-1, "Unknown"},
};
// The finder display during exposure is off at 0. This is the plain order; the card function right
// after it has the positive answer at 0 instead.
const ValueName makerCanon1DCustomValues1[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
// 0 is "Yes". The next list holds the same two words the other way round, so the pair can't be
// merged into one array.
const ValueName makerCanon1DCustomValues2[] = {
    {0, "Yes"},
    {1, "No"},
    {-1, "Unknown"},
};
// For ISO speed expansion 0 is "No", the opposite of the card function above.
const ValueName makerCanon1DCustomValues3[] = {
    {0, "No"},
    {1, "Yes"},
    {-1, "Unknown"},
};
// Codes 2 and 3 state "No AE Lock" as part of the text, and code 0 ends in "Stop". The D30 list
// for the same buttons words codes 0, 2 and 3 differently.
const ValueName makerCanon1DCustomValues4[] = {
    {0, "AF/AE Lock Stop"},
    {1, "AE Lock/AF"},
    {2, "AF/AF Lock, No AE Lock"},
    {3, "AE/AF, No AE Lock"},
    {-1, "Unknown"},
};
// The low bit says which dial sets Tv: 0 the main dial, 1 the control dial. Codes 0 and 1 put Av
// on the other dial, while 2 and 3 put Av on the main dial when no lens is attached. Code 3 is
// thus "Tv=Control/Av=Main w/o Lens".
const ValueName makerCanon1DCustomValues5[] = {
    {0, "Tv=Main/Av=Control"},
    {1, "Tv=Control/Av=Main"},
    {2, "Tv=Main/Av=Main w/o Lens"},
    {3, "Tv=Control/Av=Main w/o Lens"},
    {-1, "Unknown"},
};
// The texts give two steps, first for setting the exposure and then for the compensation. Only
// code 1 has two different steps, 1 stop and 1/3 stop.
const ValueName makerCanon1DCustomValues6[] = {
    {0, "1/3-Stop Set, 1/3-Stop Comp"},
    {1, "1-Stop Set, 1/3-Stop Comp"},
    {2, "1/2-Stop Set, 1/2-Stop Comp"},
    {-1, "Unknown"},
};
// Electronic manual focus is off only at code 2; 0 and 1 both depend on one-shot autofocus having
// finished.
const ValueName makerCanon1DCustomValues7[] = {
    {0, "Turns On After One-Shot AF"},
    {1, "Turns Off After One-Shot AF"},
    {2, "Always Turned Off"},
    {-1, "Unknown"},
};
// The slash separates the top panel from the back panel, in the order of the title "Top/back LCD
// panels". Code 1 shows the ISO on top and the remaining shots on the back.
const ValueName makerCanon1DCustomValues8[] = {
    {0, "Remain. Shots/File No."},
    {1, "ISO/Remain. Shots"},
    {2, "ISO/File No."},
    {3, "Shots In Folder/Remain. Shots"},
    {-1, "Unknown"},
};
// The coding is that of the D30 list: the low bit turns auto cancellation off and the next bit
// puts the minus picture first. Code 2 gives "-,0,+" with cancellation still enabled.
const ValueName makerCanon1DCustomValues9[] = {
    {0, "0,-,+/Enabled"},
    {1, "0,-,+/Disabled"},
    {2, "-,0,+/Enabled"},
    {3, "-,0,+/Disabled"},
    {-1, "Unknown"},
};
// Only 1 means off. Codes 2 and 3 are further ways of being on, so testing for a nonzero code
// would be wrong.
const ValueName makerCanon1DCustomValues10[] = {
    {0, "On"},
    {1, "Off"},
    {2, "On Without Dimming"},
    {3, "Brighter"},
    {-1, "Unknown"},
};
// H and V stand for the two directions of selecting a point, each with its own button and dial.
// The texts are kept short and spell the combination out whole.
const ValueName makerCanon1DCustomValues11[] = {
    {0, "H=AF+Main/V=AF+Command"},
    {1, "H=Comp+Main/V=Comp+Command"},
    {2, "H=Command Only/V=Assist+Main"},
    {3, "H=FEL+Main/V=FEL+Command"},
    {-1, "Unknown"},
};
// Mirror lockup reads 0 as "Disabled", as on the D30 and the 10D.
const ValueName makerCanon1DCustomValues12[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    {-1, "Unknown"},
};
// The number before the slash is the count of autofocus points and the part after it the point
// used for spot metering, as in the title. Codes 1 and 2 both have 11 points and differ only in
// the metering.
const ValueName makerCanon1DCustomValues13[] = {
    {0, "45/Center AF Point"},
    {1, "11/Active AF Point"},
    {2, "11/Center AF Point"},
    {3, "9/Active AF Point"},
    {-1, "Unknown"},
};
// Fill flash reduction is enabled at 0, while mirror lockup and safety shift in the same table are
// disabled at 0.
const ValueName makerCanon1DCustomValues14[] = {
    {0, "Enabled"},
    {1, "Disabled"},
    {-1, "Unknown"},
};
const ValueName makerCanon1DCustomValues15[] = {
    {0, "1st-Curtain Sync"},
    {1, "2nd-Curtain Sync"},
    {-1, "Unknown"},
};
// The same texts as for mirror lockup and the reverse of the fill flash list; choose by the order
// of the codes and not by the words.
const ValueName makerCanon1DCustomValues16[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    {-1, "Unknown"},
};
// The codes rise with the size of the area: one point, then 7 points in total, then an automatic
// area of at most 13.
const ValueName makerCanon1DCustomValues17[] = {
    {0, "Single AF Point"},
    {1, "Expanded (TTL. of 7 AF Points)"},
    {2, "Automatic Expanded (Max. 13)"},
    {-1, "Unknown"},
};
// The texts describe what the assist button does along with the switch to the registered point;
// none of the three codes turns the function off.
const ValueName makerCanon1DCustomValues18[] = {
    {0, "Assist + AF"},
    {1, "Assist"},
    {2, "Only While Pressing Assist"},
    {-1, "Unknown"},
};
// This list goes beyond the three choices of the D30 and 10D lens buttons. Code 2 is "AE Lock
// While Metering" here, but "Lock AE & Start Timer" on the other two.
const ValueName makerCanon1DCustomValues19[] = {
    {0, "AF Stop"},
    {1, "AF Start"},
    {2, "AE Lock While Metering"},
    {3, "AF Point: M->Auto/Auto->Ctr"},
    {4, "AF Mode: ONESHOT<->SERVO"},
    {5, "IS Start"},
    {-1, "Unknown"},
};
// 0 is "Standard" and stands outside the scale. From 1 to 4 the tracking becomes faster, so "Slow"
// is 1 and not the lowest code of the list.
const ValueName makerCanon1DCustomValues20[] = {
    {0, "Standard"},
    {1, "Slow"},
    {2, "Moderately Slow"},
    {3, "Moderately Fast"},
    {4, "Fast"},
    {-1, "Unknown"},
};
// Functions start at 0 on this camera, whereas the D30 and 10D tables start at 1. Each value
// table's suffix therefore equals its tag: function 0x14 is 20 and uses
// makerCanon1DCustomValues20. As with the D30, the numbered rows share one property name and
// differ by tag and title.
const TagRow makerCanon1DCustomRows[] = {
    {0x0, 0, 0, 0x8, "1DCustom", "Focusing screen", makerCanon1DCustomValues0},
    {0x1, 0, 0, 0x8, "1DCustom", "Finder display during exposure", makerCanon1DCustomValues1},
    {0x2, 0, 0, 0x8, "1DCustom", "Shutter release w/o CF card", makerCanon1DCustomValues2},
    {0x3, 0, 0, 0x8, "1DCustom", "ISO speed expansion", makerCanon1DCustomValues3},
    {0x4, 0, 0, 0x8, "1DCustom", "Shutter button/AEL button", makerCanon1DCustomValues4},
    {0x5, 0, 0, 0x8, "1DCustom", "Manual Tv/Av for M", makerCanon1DCustomValues5},
    {0x6, 0, 0, 0x8, "1DCustom", "Exposure level increments", makerCanon1DCustomValues6},
    {0x7, 0, 0, 0x8, "1DCustom", "USM lens electronic MF", makerCanon1DCustomValues7},
    {0x8, 0, 0, 0x8, "1DCustom", "Top/back LCD panels", makerCanon1DCustomValues8},
    {0x9, 0, 0, 0x8, "1DCustom", "AEB sequence/auto cancellation", makerCanon1DCustomValues9},
    {0xA, 0, 0, 0x8, "1DCustom", "AF point illumination", makerCanon1DCustomValues10},
    {0xB, 0, 0, 0x8, "1DCustom", "AF point selection", makerCanon1DCustomValues11},
    {0xC, 0, 0, 0x8, "1DCustom", "Mirror lockup", makerCanon1DCustomValues12},
    {0xD, 0, 0, 0x8, "1DCustom", "# AF points/spot metering", makerCanon1DCustomValues13},
    {0xE, 0, 0, 0x8, "1DCustom", "Fill flash auto reduction", makerCanon1DCustomValues14},
    {0xF, 0, 0, 0x8, "1DCustom", "Shutter curtain sync", makerCanon1DCustomValues15},
    {0x10, 0, 0, 0x8, "1DCustom", "Safety shift in Av or Tv", makerCanon1DCustomValues16},
    {0x11, 0, 0, 0x8, "1DCustom", "AF point activation area", makerCanon1DCustomValues17},
    {0x12, 0, 0, 0x8, "1DCustom", "Switch to registered AF point", makerCanon1DCustomValues18},
    {0x13, 0, 0, 0x8, "1DCustom", "Lens AF stop button", makerCanon1DCustomValues19},
    {0x14, 0, 0, 0x8, "1DCustom", "AI servo tracking sensitivity", makerCanon1DCustomValues20},
    {0xFFFF, 0, 0, 0x1, "1DCustomUnknown", "Canon 1D/1Ds Custom Unknown", nullptr},
};

// Canon 10D custom functions
const ValueName makerCanon10DCustomValues0[] = {
    {0, "Not Assigned"},
    {1, "Change Quality"},
    {2, "Change Parameters"},
    {3, "Menu Display"},
    {4, "Image Replay"},
    {-1, "Unknown"},
};
// "Yes" at 0 means that the shutter releases without a card, as in the D30 and 1D lists.
const ValueName makerCanon10DCustomValues1[] = {
    {0, "Yes"},
    {1, "No"},
    {-1, "Unknown"},
};
const ValueName makerCanon10DCustomValues2[] = {
    {0, "Auto"},
    {1, "1/200 (Fixed)"},
    {-1, "Unknown"},
};
// Codes 1 to 3 have the same texts as the 1D list for these buttons, but code 0 lacks the word
// "Stop" that the 1D text has.
const ValueName makerCanon10DCustomValues3[] = {
    {0, "AF/AE Lock"},
    {1, "AE Lock/AF"},
    {2, "AF/AF Lock, No AE Lock"},
    {3, "AE/AF, No AE Lock"},
    {-1, "Unknown"},
};
// The part before the slash is about the assist beam and the part after it about the flash, as in
// the title. Code 3 is not 1 and 2 combined: the beam is emitted and the flash doesn't fire.
const ValueName makerCanon10DCustomValues4[] = {
    {0, "Emits/Fires"},
    {1, "Does Not Emit/Fires"},
    {2, "Only Ext. Flash Emits/Fires"},
    {3, "Emits/Does Not Fire"},
    {-1, "Unknown"},
};
// 0 is the half stop and 1 the third, as on the D30. The 1D has a three-way list for the same
// title, in which 0 is the third stop.
const ValueName makerCanon10DCustomValues5[] = {
    {0, "1/2 Stop"},
    {1, "1/3 Stop"},
    {-1, "Unknown"},
};
// The positions aren't in left-to-right order, and 4, "Automatic", lies between the right and the
// left ones. Compare with the codes and don't compute a position from them.
const ValueName makerCanon10DCustomValues6[] = {
    {0, "Center"},
    {1, "Bottom"},
    {2, "Right"},
    {3, "Extreme Right"},
    {4, "Automatic"},
    {5, "Extreme Left"},
    {6, "Left"},
    {7, "Top"},
    {-1, "Unknown"},
};
// The code is twice the size (Small 0, Medium 1, Large 2) plus 1 for fine quality. Code 3 is 2 x 1
// + 1, so "RAW+Medium/Fine"; code 4 is 2 x 2 + 0, so "RAW+Large/Normal".
const ValueName makerCanon10DCustomValues7[] = {
    {0, "RAW+Small/Normal"},
    {1, "RAW+Small/Fine"},
    {2, "RAW+Medium/Normal"},
    {3, "RAW+Medium/Fine"},
    {4, "RAW+Large/Normal"},
    {5, "RAW+Large/Fine"},
    {-1, "Unknown"},
};
// Again the low bit disables auto cancellation and the next bit selects the order "-,0,+". Code 1
// has the order "0,-,+" with cancellation disabled.
const ValueName makerCanon10DCustomValues8[] = {
    {0, "0,-,+/Enabled"},
    {1, "0,-,+/Disabled"},
    {2, "-,0,+/Enabled"},
    {3, "-,0,+/Disabled"},
    {-1, "Unknown"},
};
// The display is on at 0, matching the D30 list for the same title.
const ValueName makerCanon10DCustomValues9[] = {
    {0, "On"},
    {1, "Off"},
    {-1, "Unknown"},
};
// "Previous (Volatile)" is 0 here and "Top" is 2. On the D30 "Top" is 0, so reading a 10D value
// with the D30 list would give a believable but false answer.
const ValueName makerCanon10DCustomValues10[] = {
    {0, "Previous (Volatile)"},
    {1, "Previous"},
    {2, "Top"},
    {-1, "Unknown"},
};
// Disabled at 0, like the mirror lockup lists of the D30 and 1D.
const ValueName makerCanon10DCustomValues11[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    {-1, "Unknown"},
};
// Code 3 combines two actions: Av plus or minus, with the autofocus point chosen by another dial,
// as the part in brackets says.
const ValueName makerCanon10DCustomValues12[] = {
    {0, "Normal"},
    {1, "Select Home Position"},
    {2, "Select HP (while pressing)"},
    {3, "Av+/- (AF point by QCD)"},
    {4, "FE lock"},
    {-1, "Unknown"},
};
// Enabled at 0, which is the opposite of the mirror lockup and safety shift lists of this table.
const ValueName makerCanon10DCustomValues13[] = {
    {0, "Enabled"},
    {1, "Disabled"},
    {-1, "Unknown"},
};
const ValueName makerCanon10DCustomValues14[] = {
    {0, "1st-Curtain Sync"},
    {1, "2nd-Curtain Sync"},
    {-1, "Unknown"},
};
const ValueName makerCanon10DCustomValues15[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    {-1, "Unknown"},
};
// The three texts and their codes are the same as in the D30 list for the lens button.
const ValueName makerCanon10DCustomValues16[] = {
    {0, "AF Stop"},
    {1, "Operate AF"},
    {2, "Lock AE & Start Timer"},
    {-1, "Unknown"},
};
// The functions start at 1, so a value table's suffix is its tag less one: function 0x8 uses
// makerCanon10DCustomValues7. A function number has no meaning without its camera: 3 is the flash
// sync speed here, mirror lockup on the D30 and ISO speed expansion on the 1D.
const TagRow makerCanon10DCustomRows[] = {
    {0x1, 0, 0, 0x8, "10DCustom", "SET button function when shooting", makerCanon10DCustomValues0},
    {0x2, 0, 0, 0x8, "10DCustom", "Shutter release w/o CF card", makerCanon10DCustomValues1},
    {0x3, 0, 0, 0x8, "10DCustom", "Flash sync speed in Av mode", makerCanon10DCustomValues2},
    {0x4, 0, 0, 0x8, "10DCustom", "Shutter button/AE lock button", makerCanon10DCustomValues3},
    {0x5, 0, 0, 0x8, "10DCustom", "AF-assist beam/Flash firing", makerCanon10DCustomValues4},
    {0x6, 0, 0, 0x8, "10DCustom", "Exposure level increments", makerCanon10DCustomValues5},
    {0x7, 0, 0, 0x8, "10DCustom", "AF point registration", makerCanon10DCustomValues6},
    {0x8, 0, 0, 0x8, "10DCustom", "RAW+JPEG recording", makerCanon10DCustomValues7},
    {0x9, 0, 0, 0x8, "10DCustom", "AEB sequence/auto cancellation", makerCanon10DCustomValues8},
    {0xA, 0, 0, 0x8, "10DCustom", "Superimposed display", makerCanon10DCustomValues9},
    {0xB, 0, 0, 0x8, "10DCustom", "Menu button display position", makerCanon10DCustomValues10},
    {0xC, 0, 0, 0x8, "10DCustom", "Mirror lockup", makerCanon10DCustomValues11},
    {0xD, 0, 0, 0x8, "10DCustom", "Assist button function", makerCanon10DCustomValues12},
    {0xE, 0, 0, 0x8, "10DCustom", "Fill flash auto reduction", makerCanon10DCustomValues13},
    {0xF, 0, 0, 0x8, "10DCustom", "Shutter curtain sync", makerCanon10DCustomValues14},
    {0x10, 0, 0, 0x8, "10DCustom", "Safety shift in Av or Tv", makerCanon10DCustomValues15},
    {0x11, 0, 0, 0x8, "10DCustom", "Lens AF stop button", makerCanon10DCustomValues16},
    {0xFFFF, 0, 0, 0x1, "10DCustomUnknown", "Canon 10D Custom Unknown", nullptr},
};

// Casio
const ValueName makerCasioValues0[] = {
    {1, "Single Shutter"},
    {7, "Panorama"},
    {10, "Night Scene"},
    {15, "Portrait"},
    {16, "Landscape"},
    {-1, "Unknown"},
};
// Quality rises with the code, from 1 "Economy" to 3 "Fine". There is no entry for 0.
const ValueName makerCasioValues1[] = {
    {1, "Economy"},
    {2, "Normal"},
    {3, "Fine"},
    {-1, "Unknown"},
};
// The codes begin at 2, so neither 0 nor 1 has a text of its own.
const ValueName makerCasioValues2[] = {
    {2, "Macro"},
    {3, "Auto"},
    {4, "Manual"},
    {5, "Infinity"},
    {-1, "Unknown"},
};
// "Off" is 4 and not 0, and 3 has no entry. A zero here must not be read as a flash that is
// switched off.
const ValueName makerCasioValues3[] = {
    {1, "Auto"},
    {2, "On"},
    {4, "Off"},
    {5, "Red Eye Reduction"},
    {-1, "Unknown"},
};
// Only the odd codes 11, 13 and 15 are named, with "Normal" in the middle.
const ValueName makerCasioValues4[] = {
    {11, "Weak"},
    {13, "Normal"},
    {15, "Strong"},
    {-1, "Unknown"},
};
// "Manual" is 129, far from the run 1 to 5. A field narrowed to a signed byte would turn it
// negative and miss the entry.
const ValueName makerCasioValues6[] = {
    {1, "Auto"},
    {2, "Tungsten"},
    {3, "Daylight"},
    {4, "Fluorescent"},
    {5, "Shade"},
    {129, "Manual"},
    {-1, "Unknown"},
};
// Zero is normal, 1 the softer and 2 the harder setting. Unlike in the Canon lists, the lower
// setting is a small positive code and not 65535.
const ValueName makerCasioValues8[] = {
    {0, "Normal"},
    {1, "Soft"},
    {2, "Hard"},
    {-1, "Unknown"},
};
// 1 is "Low" and 2 "High", so the codes don't run in order of strength: normal comes first.
const ValueName makerCasioValues9[] = {
    {0, "Normal"},
    {1, "Low"},
    {2, "High"},
    {-1, "Unknown"},
};
// The same order as for contrast. Fujifilm's lists put "High" before "Low", so the two makers
// can't share one.
const ValueName makerCasioValues10[] = {
    {0, "Normal"},
    {1, "Low"},
    {2, "High"},
    {-1, "Unknown"},
};
// The texts mix words and steps, and 64 and 80 both read "Normal". Among the higher codes the
// order turns: 244 is "+3.0" but 250 is "+2.0", so don't interpolate between entries.
const ValueName makerCasioValues11[] = {
    {64, "Normal"},
    {80, "Normal"},
    {100, "High"},
    {125, "+1.0"},
    {244, "+3.0"},
    {250, "+2.0"},
    {-1, "Unknown"},
};
// Distance (0x6) and digital zoom (0xA) have no value table, but they still count as rows. That is
// why the numbering of the value tables skips 5 and 7: 0xA is row 7, and sharpness, 0xB, is row 8
// and uses makerCasioValues8.
const TagRow makerCasioRows[] = {
    {0x1, 0, 0, 0x41, "CasioRecord", "Recording Mode", makerCasioValues0},
    {0x2, 0, 0, 0x41, "CasioQuality", "Quality Setting", makerCasioValues1},
    {0x3, 0, 0, 0x41, "CasioFocus", "Focusing Mode", makerCasioValues2},
    {0x4, 0, 0, 0x41, "CasioFlash", "Flash Mode", makerCasioValues3},
    {0x5, 0, 0, 0x41, "CasioIntensity", "Flash Intensity", makerCasioValues4},
    {0x6, 0, 0, 0x41, "CasioDistance", "Object Distance", nullptr},
    {0x7, 0, 0, 0x41, "CasioWhiteB", "White Balance", makerCasioValues6},
    {0xA, 0, 0, 0x41, "CasioDZoom", "Digital Zoom", nullptr},
    {0xB, 0, 0, 0x41, "CasioSharp", "Sharpness", makerCasioValues8},
    {0xC, 0, 0, 0x41, "CasioContrast", "Contrast", makerCasioValues9},
    {0xD, 0, 0, 0x41, "CasioSaturate", "Saturation", makerCasioValues10},
    {0x14, 0, 0, 0x41, "CasioSensitive", "Sensitivity", makerCasioValues11},
    {0xFFFF, 0, 0, 0x41, "CasioUnknown", "Casio Unknown", nullptr},
};

// Casio QVC
const TagRow makerCasioQvcRows[] = {
    {0x2001, 0, 0, 0x41, "CasioASCII1", "Casio ASCII Val 1", nullptr},
    {0x2002, 0, 0, 0x41, "CasioASCII2", "Casio ASCII Val 2", nullptr},
    {0x3006, 0, 0, 0x41, "CasioASCII3", "Casio ASCII Val 3", nullptr},
    {0xFFFF, 0, 0, 0x41, "CasioUnknown", "Casio Unknown", nullptr},
};

// Fujifilm
const ValueName makerFujifilmValues2[] = {
    {1, "Soft"},
    {2, "Soft"},
    {3, "Normal"},
    {4, "Hard"},
    {5, "Hard"},
    {-1, "Unknown"},
};
const ValueName makerFujifilmValues3[] = {
    {0, "Auto"},
    {256, "Daylight"},
    {512, "Cloudy"},
    {768, "Daylight Color Fluorescence"},
    {769, "Daywhite Color Fluorescence"},
    {769, "White Fluorescence"},
    {1024, "Incandescence"},
    {3840, "Custom"},
    {-1, "Unknown"},
};
// The codes are multiples of 256: 256 is 0x100 for "High" and 512 is 0x200 for "Low". The low byte
// is 0 in all three.
const ValueName makerFujifilmValues4[] = {
    {0, "Normal"},
    {256, "High"},
    {512, "Low"},
    {-1, "Unknown"},
};
// Tone has the same codes as color. Note that the larger number, 512, is the lower setting.
const ValueName makerFujifilmValues5[] = {
    {0, "Normal"},
    {256, "High"},
    {512, "Low"},
    {-1, "Unknown"},
};
// "Off" is 2, while 0 means "Auto"; a zero doesn't say that no flash was used.
const ValueName makerFujifilmValues6[] = {
    {0, "Auto"},
    {1, "On"},
    {2, "Off"},
    {3, "Red Eye Reduction"},
    {-1, "Unknown"},
};
// A plain switch with 0 as off, unlike the flash mode above, where 0 is automatic.
const ValueName makerFujifilmValues8[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
// Zero stands for autofocus and 1 for manual focus.
const ValueName makerFujifilmValues9[] = {
    {0, "Auto"},
    {1, "Manual"},
    {-1, "Unknown"},
};
const ValueName makerFujifilmValues10[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
// Two ranges share this list. The small codes 0 to 6 are automatic and scene programs, with 3 left
// out; 256, 512 and 768 (0x100, 0x200, 0x300) are the modes in which the user sets the aperture,
// the shutter or both.
const ValueName makerFujifilmValues11[] = {
    {0, "Auto"},
    {1, "Portrait"},
    {2, "Landscape"},
    {4, "Sports Scene"},
    {5, "Night Scene"},
    {6, "Program AE"},
    {256, "Aperture Prior AE"},
    {512, "Shutter Prior AE"},
    {768, "Manual Exposure"},
    {-1, "Unknown"},
};
// The row's title covers continuous and bracketing mode together, and the value says only whether
// it is on, not which of the two was used.
const ValueName makerFujifilmValues12[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
// The three warning lists have 0 as "OK" and 1 as the problem, so a nonzero value is the one worth
// attention.
const ValueName makerFujifilmValues13[] = {
    {0, "OK"},
    {1, "Blur Warning"},
    {-1, "Unknown"},
};
// Kept apart from the blur list because the text of code 1 is particular to its row.
const ValueName makerFujifilmValues14[] = {
    {0, "OK"},
    {1, "Out of Focus"},
    {-1, "Unknown"},
};
// Code 1 reports overexposure only; the list has no entry for a picture that is too dark.
const ValueName makerFujifilmValues15[] = {
    {0, "OK"},
    {1, "Over Exposed"},
    {-1, "Unknown"},
};
// The tags fall into groups such as 0x10xx for settings and 0x13xx for warnings, with wide gaps
// between them. Version, quality and flash strength have no value table, which explains the
// missing suffixes 0, 1 and 7. The rows are in rising order of tag, with 0xFFFF last.
const TagRow makerFujifilmRows[] = {
    {0x0, 0, 0, 0x41, "FujiVersion", "Maker Note Version", nullptr},
    {0x1000, 0, 0, 0x41, "FujiQuality", "Quality Setting", nullptr},
    {0x1001, 0, 0, 0x41, "FujiSharpness", "Sharpness", makerFujifilmValues2},
    {0x1002, 0, 0, 0x41, "FujiWhiteBal", "White Balance", makerFujifilmValues3},
    {0x1003, 0, 0, 0x41, "FujiColor", "Chroma Saturation", makerFujifilmValues4},
    {0x1004, 0, 0, 0x41, "FujiTone", "Contrast", makerFujifilmValues5},
    {0x1010, 0, 0, 0x41, "FujiFlashMode", "Flash Mode", makerFujifilmValues6},
    {0x1011, 0, 0, 0x41, "FujiFlashStrength", "Flash Strength", nullptr},
    {0x1020, 0, 0, 0x41, "FujiMacro", "Macro Mode", makerFujifilmValues8},
    {0x1021, 0, 0, 0x41, "FujiFocusMode", "Focus Mode", makerFujifilmValues9},
    {0x1030, 0, 0, 0x41, "FujiSlowSync", "Slow Synchro Mode", makerFujifilmValues10},
    {0x1031, 0, 0, 0x41, "FujiPicMode", "Picture Mode", makerFujifilmValues11},
    {0x1100, 0, 0, 0x41, "FujiBracket", "Continuous/Bracketing Mode", makerFujifilmValues12},
    {0x1300, 0, 0, 0x41, "FujiBlurWarn", "Blur Status", makerFujifilmValues13},
    {0x1301, 0, 0, 0x41, "FujiFocusWarn", "Focus Status", makerFujifilmValues14},
    {0x1302, 0, 0, 0x41, "FujiAEWarn", "Auto Exposure Status", makerFujifilmValues15},
    {0xFFFF, 0, 0, 0x41, "FujiUnknown", "Fuji Unknown", nullptr},
};

// Leica
const ValueName makerLeicaValues0[] = {
    {2, "Low"},
    {3, "Normal"},
    {6, "Very Low"},
    {7, "Raw"},
    {-1, "Unknown"},
};
// Codes 6, 7 and 9 have no entry. Panasonic's list uses the same numbers up to 8 but other words,
// such as "Daylight" where this one has "Sunshine" for 2.
const ValueName makerLeicaValues1[] = {
    {1, "Auto"},
    {2, "Sunshine"},
    {3, "Cloudy"},
    {4, "Halogen"},
    {5, "Manual"},
    {8, "Electronic Flash"},
    {10, "Black & White"},
    {-1, "Unknown"},
};
// The codes start at 1, with "Manual" as 2.
const ValueName makerLeicaValues2[] = {
    {1, "Auto"},
    {2, "Manual"},
    {-1, "Unknown"},
};
// The switch is coded 256 (0x100) for on and 4096 (0x1000) for off. Both are nonzero, so the value
// can't be tested as a truth value.
const ValueName makerLeicaValues3[] = {
    {256, "On"},
    {4096, "Off"},
    {-1, "Unknown"},
};
// "Off" is 2, so here too both states are nonzero.
const ValueName makerLeicaValues4[] = {
    {1, "On"},
    {2, "Off"},
    {-1, "Unknown"},
};
// The only named codes are 6 and 7. Panasonic uses the same tag, 0x1F, for its shooting mode,
// where 6 is "Program" and 7 "Aperture Priority".
const ValueName makerLeicaValues5[] = {
    {6, "Auto"},
    {7, "Manual"},
    {-1, "Unknown"},
};
// The code counts thirds of an EV, with negative values wrapped to 16 bits. 4 is 4/3 = 1.33 EV;
// 65531 - 65536 = -5, and -5/3 = -1.67 EV. The range ends at 2 EV on either side.
const ValueName makerLeicaValues6[] = {
    {0, "0 EV"},
    {1, "0.33 EV"},
    {2, "0.67 EV"},
    {3, "1 EV"},
    {4, "1.33 EV"},
    {5, "1.67 EV"},
    {6, "2 EV"},
    {65530, "-2 EV"},
    {65531, "-1.67 EV"},
    {65532, "-1.33 EV"},
    {65533, "-1 EV"},
    {65534, "-0.67 EV"},
    {65535, "-0.33 EV"},
    {-1, "Unknown"},
};
// The steps are 16 apart: 256, 272 and 288 are 0x100, 0x110 and 0x120, with "Standard" in the
// middle.
const ValueName makerLeicaValues7[] = {
    {256, "Low"},
    {272, "Standard"},
    {288, "High"},
    {-1, "Unknown"},
};
// Tags 0x3, 0xF, 0x1C, 0x1F and 0x24 also occur in the Panasonic table, but the names, and for
// 0x1C and 0x1F the meaning of the codes, differ. Each maker's notes need their own table.
const TagRow makerLeicaRows[] = {
    {0x1, 0, 0, 0x41, "LeicaCompress", "Compression Rate", makerLeicaValues0},
    {0x3, 0, 0, 0x41, "LeicaWhiteBal", "White Balance", makerLeicaValues1},
    {0x7, 0, 0, 0x41, "LeicaFocusMode", "Focus Mode", makerLeicaValues2},
    {0xF, 0, 0, 0x41, "LeicaSpotAF", "Spot Autofocus", makerLeicaValues3},
    {0x1C, 0, 0, 0x41, "LeicaMacro", "Macro Mode", makerLeicaValues4},
    {0x1F, 0, 0, 0x41, "LeicaAperture", "Aperture Mode", makerLeicaValues5},
    {0x24, 0, 0, 0x41, "LeicaFlashEV", "Flash Compensation", makerLeicaValues6},
    {0x2C, 0, 0, 0x41, "LeicaContrast", "Contrast", makerLeicaValues7},
    {0xFFFF, 0, 0, 0x41, "LeicaUnknown", "Leica Unknown", nullptr},
};

// Minolta main
const TagRow makerMinoltaMainRows[] = {
    {0x0, 0, 0, 0x41, "MinoltaMakerType", "Minolta Maker Note Type", nullptr},
    {0x1, 0, 0, 0x41, "Minolta1Tag", "Minolta Tag1 Offset", nullptr},
    {0x3, 0, 0, 0x41, "Minolta3Tag", "Minolta Tag3 Offset", nullptr},
    {0x40, 0, 0, 0x41, "MinoltaCompImgSz", "Minolta Compressed Image Size", nullptr},
    {0x88, 0, 0, 0x41, "MinoltaThumbOff", "Minolta Thumbnail Offset", nullptr},
    {0x89, 0, 0, 0x41, "MinoltaThumbLen", "Minolta Thumbnail Length", nullptr},
    {0xE00, 0, 0, 0x41, "MinoltaPIM", "Minolta Print Image Management", nullptr},
    {0xFFFF, 0, 0, 0x41, "Unknown", "Minolta Unknown", nullptr},
};

// Minolta camera settings
const ValueName makerMinoltaCameraSettingsValues0[] = {
    {0, "Program AE"},
    {1, "Aperture Priority"},
    {2, "Shutter Priority"},
    {3, "Manual"},
    {-1, "Unknown"},
};
// None of the codes means that the flash was off. Whether it fired is a separate entry, 0x14.
const ValueName makerMinoltaCameraSettingsValues1[] = {
    {0, "Fill Flash"},
    {1, "Red-Eye Reduction"},
    {2, "Rear Sync"},
    {3, "Remote"},
    {-1, "Unknown"},
};
// The spelling "Flourescent" is part of the text that is handed out and has to stay. The codes 4,
// 6, 9 and 10 have no entry, and the custom settings are split over 5, 11 and 12.
const ValueName makerMinoltaCameraSettingsValues2[] = {
    {0, "Auto"},
    {1, "Daylight"},
    {2, "Cloudy"},
    {3, "Tungsten"},
    {5, "Custom"},
    {7, "Flourescent"},
    {8, "Flourescent 2"},
    {11, "Custom 2"},
    {12, "Custom 3"},
    {-1, "Unknown"},
};
// The size codes count down from the largest picture, 2560x1920, at 0. The texts are fixed labels
// and aren't worked out from the picture.
const ValueName makerMinoltaCameraSettingsValues3[] = {
    {0, "2560x1920"},
    {1, "1600x1200"},
    {2, "1280x960"},
    {3, "640x480"},
    {-1, "Unknown"},
};
// "Extra Fine" is 5, after "Economy", so the run from best to smallest holds only for 0 to 4.
// Don't compare two codes to rank the quality.
const ValueName makerMinoltaCameraSettingsValues4[] = {
    {0, "Raw"},
    {1, "Super Fine"},
    {2, "Fine"},
    {3, "Standard"},
    {4, "Economy"},
    {5, "Extra Fine"},
    {-1, "Unknown"},
};
// Code 3 has no entry. "Continous" is the spelling that readers of this property get and must not
// be changed alone.
const ValueName makerMinoltaCameraSettingsValues5[] = {
    {0, "Single Frame"},
    {1, "Continous Advance"},
    {2, "Self Timer"},
    {4, "Bracketing"},
    {5, "Interval"},
    {6, "UHS"},
    {7, "HS"},
    {-1, "Unknown"},
};
// Zero is the multi-segment metering, while in Canon's list 0 is the center weighted average.
const ValueName makerMinoltaCameraSettingsValues6[] = {
    {0, "Multi-Segment"},
    {1, "Center Weighted Average"},
    {2, "Spot"},
    {-1, "Unknown"},
};
const ValueName makerMinoltaCameraSettingsValues10[] = {
    {0, "No"},
    {1, "Yes"},
    {-1, "Unknown"},
};
const ValueName makerMinoltaCameraSettingsValues11[] = {
    {0, "No"},
    {1, "Yes"},
    {-1, "Unknown"},
};
// The texts give the step between bracketed exposures and leave out the unit; code 2 is a full
// "1", not two thirds.
const ValueName makerMinoltaCameraSettingsValues13[] = {
    {0, "1/3"},
    {1, "1/2"},
    {2, "1"},
    {-1, "Unknown"},
};
const ValueName makerMinoltaCameraSettingsValues18[] = {
    {0, "No"},
    {1, "Yes"},
    {-1, "Unknown"},
};
const ValueName makerMinoltaCameraSettingsValues22[] = {
    {0, "No"},
    {1, "Yes"},
    {-1, "Unknown"},
};
// The order is the reverse of the Asahi lists: here 0 is "Hard" and 2 is "Soft".
const ValueName makerMinoltaCameraSettingsValues26[] = {
    {0, "Hard"},
    {1, "Normal"},
    {2, "Soft"},
    {-1, "Unknown"},
};
// This is the scene the user chose. The exposure program is entry 0x1 and has a separate list.
const ValueName makerMinoltaCameraSettingsValues27[] = {
    {0, "Normal"},
    {1, "Portrait"},
    {2, "Text"},
    {3, "Night Portrait"},
    {4, "Sunset"},
    {5, "Sports Action"},
    {-1, "Unknown"},
};
// Codes 0 to 3 double the speed each time: 100 times 2 to the power of the code, so 3 is 100 x 8 =
// 800. Code 4 is "Auto" and breaks the pattern; it must not be computed as 1600.
const ValueName makerMinoltaCameraSettingsValues29[] = {
    {0, "100"},
    {1, "200"},
    {2, "400"},
    {3, "800"},
    {4, "Auto"},
    {-1, "Unknown"},
};
// Codes 2 and 3 have no entry. The value names the camera model.
const ValueName makerMinoltaCameraSettingsValues30[] = {
    {0, "DiMAGE 7"},
    {1, "DiMAGE 5"},
    {4, "DiMAGE 7i"},
    {5, "DiMAGE 7Hi"},
    {-1, "Unknown"},
};
const ValueName makerMinoltaCameraSettingsValues31[] = {
    {0, "No"},
    {1, "Yes"},
    {-1, "Unknown"},
};
// This says how folders are named and doesn't hold the name of a folder, although the row's title
// is "Folder Name".
const ValueName makerMinoltaCameraSettingsValues32[] = {
    {0, "Standard"},
    {1, "Date"},
    {-1, "Unknown"},
};
// Color modes and effects share one list, and "Adobe RGB", a color space, is code 4 of it.
const ValueName makerMinoltaCameraSettingsValues33[] = {
    {0, "Natural Color"},
    {1, "Black & White"},
    {2, "Vivid Color"},
    {3, "Solarization"},
    {4, "Adobe RGB"},
    {-1, "Unknown"},
};
const ValueName makerMinoltaCameraSettingsValues36[] = {
    {0, "No"},
    {1, "Yes"},
    {-1, "Unknown"},
};
// Code 2 has no entry, so "Left" is 3 and "Right" 4. Zero means that no zone is given.
const ValueName makerMinoltaCameraSettingsValues39[] = {
    {0, "No Zone"},
    {1, "Center"},
    {3, "Left"},
    {4, "Right"},
    {-1, "Unknown"},
};
const ValueName makerMinoltaCameraSettingsValues40[] = {
    {0, "Auto"},
    {1, "Manual"},
    {-1, "Unknown"},
};
const ValueName makerMinoltaCameraSettingsValues41[] = {
    {0, "Wide Area"},
    {1, "Spot Focus Point"},
    {-1, "Unknown"},
};
// The value says which quantity is varied across the bracket. The size of the step is entry 0xE.
const ValueName makerMinoltaCameraSettingsValues42[] = {
    {0, "Exposure"},
    {1, "Contrast"},
    {2, "Saturation"},
    {3, "Filter"},
    {-1, "Unknown"},
};
// "DataTime" is part of the text handed out and is kept as it stands. The letters after it give
// the order in which the date or time is printed.
const ValueName makerMinoltaCameraSettingsValues43[] = {
    {0, "None"},
    {1, "DataTime Y/M/D"},
    {2, "DataTime M/D H:M"},
    {3, "Text"},
    {4, "Text + ID"},
    {-1, "Unknown"},
};
// The first column counts entries of the camera settings and not tags of the note. Suffixes follow
// the row index, which runs behind the tag where numbers are left out: 0x14 is row 18 and 0x33 is
// row 43. Rows with nullptr, such as exposure time, aperture and focal length, give only a name
// and title; this table has no text for their raw numbers.
const TagRow makerMinoltaCameraSettingsRows[] = {
    {0x1, 0, 0, 0x41, "MinoltaExpProg", "Exposure Program", makerMinoltaCameraSettingsValues0},
    {0x2, 0, 0, 0x41, "MinoltaFlashMode", "Flash Mode", makerMinoltaCameraSettingsValues1},
    {0x3, 0, 0, 0x41, "MinoltaWhiteB", "White Balance", makerMinoltaCameraSettingsValues2},
    {0x4, 0, 0, 0x41, "MinoltaSize", "Image Size", makerMinoltaCameraSettingsValues3},
    {0x5, 0, 0, 0x41, "MinoltaQuality", "Image Quality", makerMinoltaCameraSettingsValues4},
    {0x6, 0, 0, 0x41, "MinoltaDriveMode", "Drive Mode", makerMinoltaCameraSettingsValues5},
    {0x7, 0, 0, 0x41, "MinoltaMeterMode", "Metering Mode", makerMinoltaCameraSettingsValues6},
    {0x8, 0, 0, 0x41, "MinoltaFilmSpeed", "Film Speed", nullptr},
    {0x9, 0, 0, 0x41, "MinoltaExpTime", "Exposure Time", nullptr},
    {0xA, 0, 0, 0x41, "MinoltaAperture", "Lens Aperture", nullptr},
    {0xB, 0, 0, 0x41, "MinoltaMacro", "Macro", makerMinoltaCameraSettingsValues10},
    {0xC, 0, 0, 0x41, "MinoltaDigiZoom", "Digital Zoom", makerMinoltaCameraSettingsValues11},
    {0xD, 0, 0, 0x41, "MinoltaExpComp", "Exposure Compensation", nullptr},
    {0xE, 0, 0, 0x41, "MinoltaBracketStep", "Bracketing Step", makerMinoltaCameraSettingsValues13},
    {0x10, 0, 0, 0x41, "MinoltaIntrvlTime", "Interval Time", nullptr},
    {0x11, 0, 0, 0x41, "MinoltaIntrvlPics", "Interval Pics", nullptr},
    {0x12, 0, 0, 0x41, "MinoltaFocalLen", "Focal Length", nullptr},
    {0x13, 0, 0, 0x41, "MinoltaFocusDist", "Focus Distance", nullptr},
    {0x14, 0, 0, 0x41, "MinoltaFlash", "Flash Fired", makerMinoltaCameraSettingsValues18},
    {0x15, 0, 0, 0x41, "MinoltaDate", "Date", nullptr},
    {0x16, 0, 0, 0x41, "MinoltaTime", "Time", nullptr},
    {0x17, 0, 0, 0x41, "MinoltaMaxAperture", "Maximum Lens Aperture", nullptr},
    {0x1A, 0, 0, 0x41, "MinoltaRmbrFileNum", "File Number Memory",
        makerMinoltaCameraSettingsValues22},
    {0x1B, 0, 0, 0x41, "MinoltaSequence", "Sequence Number", nullptr},
    {0x1F, 0, 0, 0x41, "MinoltaSaturate", "Saturation", nullptr},
    {0x20, 0, 0, 0x41, "MinoltaContrast", "Contrast", nullptr},
    {0x21, 0, 0, 0x41, "MinoltaSharpness", "Sharpness", makerMinoltaCameraSettingsValues26},
    {0x22, 0, 0, 0x41, "MinoltaScene", "Scene Capture Type", makerMinoltaCameraSettingsValues27},
    {0x23, 0, 0, 0x41, "MinoltaFlashComp", "Flash Compensation", nullptr},
    {0x24, 0, 0, 0x41, "MinoltaISO", "ISO Speed Rating", makerMinoltaCameraSettingsValues29},
    {0x25, 0, 0, 0x41, "MinoltaModel", "Camera Model", makerMinoltaCameraSettingsValues30},
    {0x26, 0, 0, 0x41, "MinoltaIntervalMode", "Interval Mode", makerMinoltaCameraSettingsValues31},
    {0x27, 0, 0, 0x41, "MinoltaFolder", "Folder Name", makerMinoltaCameraSettingsValues32},
    {0x28, 0, 0, 0x41, "MinoltaColorMode", "Color Mode", makerMinoltaCameraSettingsValues33},
    {0x29, 0, 0, 0x41, "MinoltaColorFilt", "Color Warming", nullptr},
    {0x2A, 0, 0, 0x41, "MinoltaBWFilt", "Black & White Tone", nullptr},
    {0x2B, 0, 0, 0x41, "MinoltaIntFlash", "Internal Flash", makerMinoltaCameraSettingsValues36},
    {0x2D, 0, 0, 0x41, "MinoltaFocusX", "AF Point X", nullptr},
    {0x2E, 0, 0, 0x41, "MinoltaFocusY", "AF Point Y", nullptr},
    {0x2F, 0, 0, 0x41, "MinoltaWFocusZone", "AF Zone", makerMinoltaCameraSettingsValues39},
    {0x30, 0, 0, 0x41, "MinoltaFocusMode", "Focus Mode", makerMinoltaCameraSettingsValues40},
    {0x31, 0, 0, 0x41, "MinoltaAFArea", "Wide Focus Area", makerMinoltaCameraSettingsValues41},
    {0x32, 0, 0, 0x41, "MinoltaBracketMode", "Bracketing Mode", makerMinoltaCameraSettingsValues42},
    {0x33, 0, 0, 0x41, "MinoltaDataImprint", "Data Imprint", makerMinoltaCameraSettingsValues43},
    {0xFFFF, 0, 0, 0x41, "MinoltaUnknown", "Minolta Field Unknown", nullptr},
};

// Minolta camera settings, other layouts
const TagRow makerMinoltaCameraSettingsOtherLayoutsRows[] = {
    {0xFFFF, 0, 0, 0x1, "MinoltaUnknown", "Minolta Field Unknown", nullptr},
};

// Nikon newer
const TagRow makerNikonNewerRows[] = {
    {0x2, 0, 0, 0x41, "NikonISOSet", "ISO Setting", nullptr},
    {0x3, 0, 0, 0x41, "NikonColor", "Color Mode", nullptr},
    {0x4, 0, 0, 0x41, "NikonQuality", "Image Quality", nullptr},
    {0x5, 0, 0, 0x41, "NikonWhiteBal", "White Balance", nullptr},
    {0x6, 0, 0, 0x41, "NikonSharp", "Image Sharpening", nullptr},
    {0x7, 0, 0, 0x41, "NikonFocusMode", "Focus Mode", nullptr},
    {0x8, 0, 0, 0x41, "NikonFlashSet", "Flash Setting", nullptr},
    {0xF, 0, 0, 0x41, "NikonISOSelect", "ISO Selection", nullptr},
    {0x80, 0, 0, 0x41, "NikonImgAdjust", "Image Adjustment", nullptr},
    {0x82, 0, 0, 0x41, "NikonAdapter", "Lens Adapter", nullptr},
    {0x85, 0, 0, 0x41, "NikonFocusDist", "Focus Distance", nullptr},
    {0x86, 0, 0, 0x41, "NikonDigiZoom", "Digital Zoom", nullptr},
    {0xFFFF, 0, 0, 0x41, "Unknown", "Nikon Unknown", nullptr},
};

// Nikon older
const ValueName makerNikonOlderValues0[] = {
    {1, "VGA Basic"},
    {2, "VGA Normal"},
    {3, "VGA Fine"},
    {4, "SXGA Basic"},
    {5, "SXGA Normal"},
    {6, "SXGA Fine"},
    {-1, "Unknown"},
};
// Coding starts at 1, so 0 has no entry.
const ValueName makerNikonOlderValues1[] = {
    {1, "Color"},
    {2, "Monochrome"},
    {-1, "Unknown"},
};
// Codes come in pairs, plus before minus: 1 and 2 for brightness, 3 and 4 for contrast. Zero
// leaves the picture as it is.
const ValueName makerNikonOlderValues2[] = {
    {0, "Normal"},
    {1, "Bright(+)"},
    {2, "Bright(-)"},
    {3, "Contrast(+)"},
    {4, "Contrast(-)"},
    {-1, "Unknown"},
};
// The even codes double the speed with each step: 0 is 80, 2 is 160 and 4 is 320. Code 5 is ISO
// 100 and doesn't continue that series, so the value has to be looked up and not computed.
const ValueName makerNikonOlderValues3[] = {
    {0, "ISO 80"},
    {2, "ISO 160"},
    {4, "ISO 320"},
    {5, "ISO 100"},
    {-1, "Unknown"},
};
const ValueName makerNikonOlderValues4[] = {
    {0, "Auto"},
    {2, "Preset"},
    {4, "Daylight"},
    {5, "Incandescent"},
    {5, "Fluorescent"},
    {5, "Cloudy"},
    {5, "Speedlight"},
    {-1, "Unknown"},
};
// Only two codes are named: no adapter, and the fisheye as 2.
const ValueName makerNikonOlderValues7[] = {
    {0, "None"},
    {2, "Fisheye"},
    {-1, "Unknown"},
};
// The tag numbers clash with both other Nikon tables: 0x3 is quality and 0x4 color here, but the
// other two have color as 0x3 and quality as 0x4. Reading a note with the wrong table therefore
// gives plausible names for the wrong settings.
const TagRow makerNikonOlderRows[] = {
    {0x3, 0, 0, 0x41, "NikonQuality", "Image Quality", makerNikonOlderValues0},
    {0x4, 0, 0, 0x41, "NikonColor", "Color Mode", makerNikonOlderValues1},
    {0x5, 0, 0, 0x41, "NikonImgAdjust", "Image Adjustment", makerNikonOlderValues2},
    {0x6, 0, 0, 0x41, "NikonCCDSensitive", "CCD Sensitivity", makerNikonOlderValues3},
    {0x7, 0, 0, 0x41, "NikonWhiteBal", "White Balance", makerNikonOlderValues4},
    {0x8, 0, 0, 0x41, "NikonFocus", "Focus", nullptr},
    {0xA, 0, 0, 0x41, "NikonDigiZoom", "Digital Zoom", nullptr},
    {0xB, 0, 0, 0x41, "NikonAdapter", "Lens Adapter", makerNikonOlderValues7},
    {0xFFFF, 0, 0, 0x41, "Unknown", "Nikon Unknown", nullptr},
};

// Nikon with TIFF header
const TagRow makerNikonWithTiffHeaderRows[] = {
    {0x1, 0, 0, 0x41, "NikonVersion", "Nikon Note Version", nullptr},
    {0x2, 0, 0, 0x41, "NikonISOSetting", "ISO Setting", nullptr},
    {0x3, 0, 0, 0x41, "NikonColor", "Color Mode", nullptr},
    {0x4, 0, 0, 0x41, "NikonQuality", "Image Quality", nullptr},
    {0x5, 0, 0, 0x41, "NikonWhiteBal", "White Balance", nullptr},
    {0x6, 0, 0, 0x41, "NikonImgSharp", "Image Sharpening", nullptr},
    {0x7, 0, 0, 0x41, "NikonFocus", "Focus Mode", nullptr},
    {0x8, 0, 0, 0x41, "NikonFlash", "Flash Setting", nullptr},
    {0xB, 0, 0, 0x41, "NikonWhiteBalBias", "White Balance Bias", nullptr},
    {0x81, 0, 0, 0x41, "NikonImgAdjust", "Image Adjustment", nullptr},
    {0x88, 0, 0, 0x41, "NikonAutoFocus", "Auto Focus Position", nullptr},
    {0x92, 0, 0, 0x41, "NikonHueAdjust", "Hue Adjustment", nullptr},
    {0xFFFF, 0, 0, 0x41, "NikonUnknown", "Nikon Unknown", nullptr},
};

// Olympus
const ValueName makerOlympusValues1[] = {
    {1, "SQ"},
    {2, "HQ"},
    {3, "SHQ"},
    {-1, "Unknown"},
};
// Zero is normal and 1 macro. Panasonic has "Macro" as 1 too, but its "Normal" is 2.
const ValueName makerOlympusValues2[] = {
    {0, "Normal"},
    {1, "Macro"},
    {-1, "Unknown"},
};
// Only fill flash, 3, has a name; any other code is without an entry of its own.
const ValueName makerOlympusValues8[] = {
    {3, "Fill"},
    {-1, "Unknown"},
};
// For sharpness the normal setting is 0, and no other step is named.
const ValueName makerOlympusValues13[] = {
    {0, "Normal"},
    {-1, "Unknown"},
};
// The one named value is zero compensation; other biases have no text in this list.
const ValueName makerOlympusValues18[] = {
    {0, "EV +- 0"},
    {-1, "Unknown"},
};
// For contrast the normal setting is 1, whereas for sharpness it is 0, so the two lists can't be
// merged.
const ValueName makerOlympusValues19[] = {
    {1, "Normal"},
    {-1, "Unknown"},
};
// The rows from 0x200 to 0x209 use the same tags as Sanyo's table but other names. Some names
// carry no maker prefix: "FirmwareVer" also occurs in the main Canon table, and "Unknown" stands
// both on the 0x1000 row and on the closing one. A name therefore doesn't tell which maker or tag
// it came from.
const TagRow makerOlympusRows[] = {
    {0x200, 0, 0, 0x41, "OlympusShootMode", "Shooting Mode", nullptr},
    {0x201, 0, 0, 0x41, "OlympusQuality", "Compression Setting", makerOlympusValues1},
    {0x202, 0, 0, 0x41, "OlympusMacroMode", "Macro Mode", makerOlympusValues2},
    {0x204, 0, 0, 0x41, "OlympusDigiZoom", "Digital Zoom", nullptr},
    {0x207, 0, 0, 0x41, "FirmwareVer", "Firmware Version", nullptr},
    {0x208, 0, 0, 0x41, "OlympusPicInfo", "Picture Info", nullptr},
    {0x209, 0, 0, 0x41, "OlympusCameraID", "Camera ID", nullptr},
    {0x1000, 0, 0, 0x41, "Unknown", "Olympus Unknown", nullptr},
    {0x1004, 0, 0, 0x41, "FlashMode", "FlashMode", makerOlympusValues8},
    {0x1006, 0, 0, 0x41, "BracketBias", "BracketBias", nullptr},
    {0x100B, 0, 0, 0x41, "ManFocus", "ManFocus", nullptr},
    {0x100C, 0, 0, 0x41, "FocusDistance", "FocusDistance", nullptr},
    {0x100D, 0, 0, 0x41, "ZoomPosition", "ZoomPosition", nullptr},
    {0x1010, 0, 0, 0x41, "Sharpness", "Sharpness", makerOlympusValues13},
    {0x1015, 0, 0, 0x41, "White Balance", "White Balance", nullptr},
    {0x1017, 0, 0, 0x41, "Red WB Bias", "Red WB Bias", nullptr},
    {0x1018, 0, 0, 0x41, "Blue WB Bias", "Blue WB Bias", nullptr},
    {0x101A, 0, 0, 0x41, "SerialNumber", "Serial Number", nullptr},
    {0x1023, 0, 0, 0x41, "FlashStrengthBiasValue", "FlashStrengthBiasValue", makerOlympusValues18},
    {0x1029, 0, 0, 0x41, "Contrast", "Contrast", makerOlympusValues19},
    {0x102E, 0, 0, 0x41, "ImageWidth", "Image Width", nullptr},
    {0x102F, 0, 0, 0x41, "ImageHeight", "Image Height", nullptr},
    {0x1034, 0, 0, 0x41, "CompressionRate", "Compression Rate", nullptr},
    {0xFFFF, 0, 0, 0x41, "Unknown", "Olympus Unknown", nullptr},
};

// Panasonic
const ValueName makerPanasonicValues0[] = {
    {2, "Fine"},
    {3, "Standard"},
    {-1, "Unknown"},
};
const ValueName makerPanasonicValues1[] = {
    {2, "Fine"},
    {3, "Standard"},
    {-1, "Unknown"},
};
// The codes match Leica's up to 8, but the texts differ and there is no entry for 10.
const ValueName makerPanasonicValues2[] = {
    {1, "Auto"},
    {2, "Daylight"},
    {3, "Cloudy"},
    {4, "Halogen"},
    {5, "Manual"},
    {8, "Flash"},
    {-1, "Unknown"},
};
// On is 256 and off 4096, as in Leica's list for the same tag; neither state is zero.
const ValueName makerPanasonicValues3[] = {
    {256, "On"},
    {4096, "Off"},
    {-1, "Unknown"},
};
// "Off" is 3 and lies between the two modes, 2 and 4. Nothing follows from the order of these
// codes.
const ValueName makerPanasonicValues4[] = {
    {2, "Mode 1"},
    {3, "Off"},
    {4, "Mode 2"},
    {-1, "Unknown"},
};
// Macro is the lower code, 1, and normal is 2; 0 has no entry.
const ValueName makerPanasonicValues5[] = {
    {1, "Macro"},
    {2, "Normal"},
    {-1, "Unknown"},
};
// The list has gaps at 3, 10 and 12 and has no entry below 2. Scene programs and exposure modes
// are mixed in one range.
const ValueName makerPanasonicValues6[] = {
    {2, "Portrait"},
    {4, "Sports"},
    {5, "Night Portrait"},
    {6, "Program"},
    {7, "Aperture Priority"},
    {8, "Shutter Priority"},
    {9, "Macro"},
    {11, "Manual"},
    {13, "Panning"},
    {-1, "Unknown"},
};
// "No" is 2, so a test for nonzero would report audio for both answers.
const ValueName makerPanasonicValues7[] = {
    {1, "Yes"},
    {2, "No"},
    {-1, "Unknown"},
};
// A signed step in 16 bits: 0 to 5 stand for themselves, and 65531 - 65536 = -5 gives "-5". The
// texts keep the sign, "+1" and "-1", but zero has none.
const ValueName makerPanasonicValues8[] = {
    {0, "0"},
    {1, "+1"},
    {2, "+2"},
    {3, "+3"},
    {4, "+4"},
    {5, "+5"},
    {65531, "-5"},
    {65532, "-4"},
    {65533, "-3"},
    {65534, "-2"},
    {65535, "-1"},
    {-1, "Unknown"},
};
// Thirds of an EV, with the negative ones wrapped: 2 is 2/3 = 0.67 EV, and 65532 - 65536 = -4
// gives -4/3 = -1.33 EV. Only -2 to 2 EV is covered.
const ValueName makerPanasonicValues9[] = {
    {0, "0 EV"},
    {1, "0.33 EV"},
    {2, "0.67 EV"},
    {3, "1 EV"},
    {4, "1.33 EV"},
    {5, "1.67 EV"},
    {6, "2 EV"},
    {65530, "-2 EV"},
    {65531, "-1.67 EV"},
    {65532, "-1.33 EV"},
    {65533, "-1 EV"},
    {65534, "-0.67 EV"},
    {65535, "-0.33 EV"},
    {-1, "Unknown"},
};
// "Off" is 1 in this list, while 0 has no entry.
const ValueName makerPanasonicValues10[] = {
    {1, "Off"},
    {2, "Warm"},
    {3, "Cool"},
    {4, "Black & White"},
    {-1, "Unknown"},
};
// Each named row has a value table, so the suffixes run from 0 to 10 without gaps. Tag 0x1F is the
// shooting mode here but the aperture mode in Leica's table.
const TagRow makerPanasonicRows[] = {
    {0x1, 0, 0, 0x41, "PanasonicQuality", "Image Quality", makerPanasonicValues0},
    {0x2, 0, 0, 0x41, "PanasonicVersion", "Version", makerPanasonicValues1},
    {0x3, 0, 0, 0x41, "PanasonicWhiteB", "White Balance", makerPanasonicValues2},
    {0xF, 0, 0, 0x41, "PanasonicSpotMode", "Spot Mode", makerPanasonicValues3},
    {0x1A, 0, 0, 0x41, "PanasonicOIS", "Image Stabilizer", makerPanasonicValues4},
    {0x1C, 0, 0, 0x41, "PanasonicMacroMode", "Macro Mode", makerPanasonicValues5},
    {0x1F, 0, 0, 0x41, "PanasonicShootMode", "Shooting Mode", makerPanasonicValues6},
    {0x20, 0, 0, 0x41, "PanasonicAudio", "Audio", makerPanasonicValues7},
    {0x23, 0, 0, 0x41, "PanasonicWBAdjust", "White Balance Adjust", makerPanasonicValues8},
    {0x24, 0, 0, 0x41, "PanasonicFlashBias", "Flash Bias", makerPanasonicValues9},
    {0x28, 0, 0, 0x41, "PanasonicColorEffect", "Color Effect", makerPanasonicValues10},
    {0xFFFF, 0, 0, 0x41, "PanasonicUnknown", "Panasonic Unknown", nullptr},
};

// Sanyo
const ValueName makerSanyoValues3[] = {
    {0, "Normal"},
    {1, "Macro"},
    {-1, "Unknown"},
};
// Code 0 is no sequence at all; 1 to 3 say how it is taken, and "Adjust Exposure" varies the
// exposure between shots.
const ValueName makerSanyoValues8[] = {
    {0, "None"},
    {1, "Standard"},
    {2, "Best"},
    {3, "Adjust Exposure"},
    {-1, "Unknown"},
};
const ValueName makerSanyoValues9[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
const ValueName makerSanyoValues11[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
const ValueName makerSanyoValues12[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
const ValueName makerSanyoValues13[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
// Neither code means off. The value only says whether the button is held down or pressed once to
// start and once to stop.
const ValueName makerSanyoValues14[] = {
    {0, "Record While Held"},
    {1, "Press to Start, Stop"},
    {-1, "Unknown"},
};
const ValueName makerSanyoValues15[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
// Reports whether optical zoom is enabled, not how far it was zoomed.
const ValueName makerSanyoValues16[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    {-1, "Unknown"},
};
// Belongs to tag 0x21B, which tells whether digital zoom is enabled. The other digital zoom row,
// 0x204, has no value table.
const ValueName makerSanyoValues17[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    {-1, "Unknown"},
};
const ValueName makerSanyoValues18[] = {
    {0, "Off"},
    {1, "On"},
    {-1, "Unknown"},
};
// Uses Yes and No because the row states a fact about the stored picture and not a setting.
const ValueName makerSanyoValues19[] = {
    {0, "No"},
    {1, "Yes"},
    {-1, "Unknown"},
};
// Codes 4 and 5 are the two user-defined scenes; 0 means that no scene was selected.
const ValueName makerSanyoValues20[] = {
    {0, "Off"},
    {1, "Sport"},
    {2, "TV"},
    {3, "Night"},
    {4, "User 1"},
    {5, "User 2"},
    {-1, "Unknown"},
};
// The rate is 5 x (code + 1) frames per second: code 2 gives 5 x 3 = 15. The row's title speaks of
// an interval, but the texts are rates, so a higher code means less time between shots.
const ValueName makerSanyoValues22[] = {
    {0, "5 frames/sec"},
    {1, "10 frames/sec"},
    {2, "15 frames/sec"},
    {3, "20 frames/sec"},
    {-1, "Unknown"},
};
// "Disabled" is 2 and 0 is "Auto", so a zero doesn't mean that the flash was off.
const ValueName makerSanyoValues23[] = {
    {0, "Auto"},
    {1, "Force"},
    {2, "Disabled"},
    {3, "Red-Eye"},
    {-1, "Unknown"},
};
// "SanyoDigiZoom" is the name of two rows, 0x204 and 0x21B, with the same title; only the tag
// tells them apart. The suffixes of the value tables are row indexes, so 0x225, the 24th row, uses
// makerSanyoValues23.
const TagRow makerSanyoRows[] = {
    {0x100, 0, 0, 0x41, "SanyoThumb", "JPEG Thumbnail", nullptr},
    {0x200, 0, 0, 0x41, "SanyoShootMode", "Shooting Mode", nullptr},
    {0x201, 0, 0, 0x41, "SanyoQuality", "Quality Setting", nullptr},
    {0x202, 0, 0, 0x41, "SanyoMacroMode", "Macro Mode", makerSanyoValues3},
    {0x204, 0, 0, 0x41, "SanyoDigiZoom", "Digital Zoom", nullptr},
    {0x207, 0, 0, 0x41, "SanyoFirmware", "Firmware Version", nullptr},
    {0x208, 0, 0, 0x41, "SanyoPicInfo", "Picture Info", nullptr},
    {0x209, 0, 0, 0x41, "SanyoCameraID", "Camera ID", nullptr},
    {0x20E, 0, 0, 0x41, "SanyoSeqShot", "Sequential Shot Method", makerSanyoValues8},
    {0x20F, 0, 0, 0x41, "SanyoWideRange", "Wide Range", makerSanyoValues9},
    {0x210, 0, 0, 0x41, "SanyoColorAdjust", "Color Adjustment", nullptr},
    {0x213, 0, 0, 0x41, "SanyoQuickShot", "Quick Shot", makerSanyoValues11},
    {0x214, 0, 0, 0x41, "SanyoSelfTime", "Self Timer", makerSanyoValues12},
    {0x216, 0, 0, 0x41, "SanyoVoiceMemo", "Voice Memo", makerSanyoValues13},
    {0x217, 0, 0, 0x41, "SanyoRecShutter", "Record Shutter Release", makerSanyoValues14},
    {0x218, 0, 0, 0x41, "SanyoFlicker", "Flicker Reduce", makerSanyoValues15},
    {0x219, 0, 0, 0x41, "SanyoOpticalZoom", "Optical Zoom", makerSanyoValues16},
    {0x21B, 0, 0, 0x41, "SanyoDigiZoom", "Digital Zoom", makerSanyoValues17},
    {0x21D, 0, 0, 0x41, "SanyoLightSrc", "Special Light Source", makerSanyoValues18},
    {0x21E, 0, 0, 0x41, "SanyoResaved", "Image Re-saved", makerSanyoValues19},
    {0x21F, 0, 0, 0x41, "SanyoScene", "Scene Selection", makerSanyoValues20},
    {0x223, 0, 0, 0x41, "SanyoFocalDist", "Focal Distance", nullptr},
    {0x224, 0, 0, 0x41, "SanyoSeqInterval", "Sequential Shot Interval", makerSanyoValues22},
    {0x225, 0, 0, 0x41, "SanyoFlash", "Flash Mode", makerSanyoValues23},
    {0xE00, 0, 0, 0x41, "SanyoPrintIM", "Print IM Flags", nullptr},
    {0xF00, 0, 0, 0x41, "SanyoDump", "Data Dump", nullptr},
    {0xFFFF, 0, 0, 0x41, "SanyoUnknown", "Sanyo Unknown", nullptr},
};

// Sanyo special mode
const ValueName makerSanyoSpecialModeValues0[] = {
    {0, "Normal"},
    {2, "Fast"},
    {3, "Panorama"},
    {-1, "Unknown"},
};
// The directions start at 1, and 0 has no entry. They matter for a panorama, which is code 3 of
// the picture mode in the list above.
const ValueName makerSanyoSpecialModeValues2[] = {
    {1, "Left to Right"},
    {2, "Right to Left"},
    {3, "Bottom to Top"},
    {4, "Top to Bottom"},
    {-1, "Unknown"},
};
// The rows are numbered 0 to 2, the positions of the values within the special mode, and not by
// tags of the Sanyo note. The sequence number has no value table, so the suffix 1 isn't used.
const TagRow makerSanyoSpecialModeRows[] = {
    {0x0, 0, 0, 0x4, "SanyoPicMode", "Picture Mode", makerSanyoSpecialModeValues0},
    {0x1, 0, 0, 0x4, "SanyoSeqNum", "Sequence Number", nullptr},
    {0x2, 0, 0, 0x4, "SanyoPanDir", "Panoramic Direction", makerSanyoSpecialModeValues2},
    {0xFFFF, 0, 0, 0x1, "SanyoShootUnknown", "Sanyo Shooting Unknown", nullptr},
};

} // namespace

// The arrays above are private to the unnamed namespace, and these pointers are what makes them
// reachable from outside. A pointer carries no length, so the 0xFFFF row is the only end mark that
// goes with a table: it must stay last, and rows added after it may never be seen. A const pointer
// at namespace scope is visible to other sources only if an earlier declaration says extern.
const TagRow* const asahiTags = makerAsahiPentaxRows;
// The main table names the tags that hold arrays, such as 0x1, 0x4, 0x93 and 0xA0, and the tables
// below name the elements inside them. "CustomFunc" stands for both 0xF and 0x90, so the tag is
// needed to know which one was read.
const TagRow* const canonTags = makerCanonMainRows;
const TagRow* const canonCameraSettingsTags = makerCanonCameraSettingsRows;
const TagRow* const canonShotInfoTags = makerCanonShotInfoRows;
// Besides the length, only elements 9 and 10 of this array have names of their own: color
// temperature and color matrix.
const TagRow* const canonProcessingTags = makerCanonProcessingRows;
// Element 1 is a multiplier and element 2 a counter, listed as two separate rows; the table itself
// doesn't combine them into one count.
const TagRow* const canonFileInfoTags = makerCanonFileInfoRows;
// The three custom function tables overlap in their numbers, so the right one has to be chosen by
// camera before a function is looked up.
const TagRow* const canonD30CustomTags = makerCanonD30CustomRows;
const TagRow* const canon1DCustomTags = makerCanon1DCustomRows;
const TagRow* const canon10DCustomTags = makerCanon10DCustomRows;
const TagRow* const casioTags = makerCasioRows;
// The tags of this table, from 0x2001 up, don't overlap with those of casioTags, but both close
// with the same name, "CasioUnknown".
const TagRow* const casioQvcTags = makerCasioQvcRows;
const TagRow* const fujifilmTags = makerFujifilmRows;
const TagRow* const leicaTags = makerLeicaRows;
const TagRow* const minoltaTags = makerMinoltaMainRows;
const TagRow* const minoltaCameraSettingsTags = makerMinoltaCameraSettingsRows;
// This table has only the 0xFFFF row, so no element gets a name of its own and the numbers aren't
// labelled with the meanings of the known layout.
const TagRow* const minoltaOtherLayoutTags = makerMinoltaCameraSettingsOtherLayoutsRows;
// Close to nikonTiffTags for 0x2 to 0x8 but not equal: some property names differ, and image
// adjustment is 0x80 here and 0x81 there. Neither table has value names.
const TagRow* const nikonNewerTags = makerNikonNewerRows;
const TagRow* const nikonOlderTags = makerNikonOlderRows;
const TagRow* const nikonTiffTags = makerNikonWithTiffHeaderRows;
const TagRow* const olympusTags = makerOlympusRows;
const TagRow* const panasonicTags = makerPanasonicRows;
const TagRow* const sanyoTags = makerSanyoRows;
// Kept apart from sanyoTags because its numbers 0 to 2 are positions and would have no meaning
// among the tags of the note.
const TagRow* const sanyoSpecialModeTags = makerSanyoSpecialModeRows;

} // namespace zel::exif
