// FilterSettings: the filters and effects that a batch applies while batch effects are on, kept
// in an effects file ("effects.ini" in the user's folder unless the user loads another). Each value
// lies in one of the file's four sections.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

// Plain values that loadFields and writeFields reach through the member pointers of the field
// table. A member added here is neither loaded nor saved until it has a row there; the order of
// the members does not matter to either function.
struct FilterSettings
{
    static constexpr std::string_view key = "FILTERS";
    // A row that names its own section overrides the section passed to loadFields, which is how
    // one group can spread over several sections of a file.
    static std::span<const Field<FilterSettings>> fields();

    // The integers here start at 0 and the texts empty, which must agree with the fallbacks of the
    // table, since loading replaces a missing value by the fallback and not by this initializer.
    int addnoise = 0;
    int addnoiseFactor = 0;
    int blur = 0;
    int blurRadius = 0;
    int blurSigma = 0;
    int contrast = 0;
    int contrastenhance = 0;
    int emboss = 0;
    int embossRadius = 0;
    int embossSigma = 0;
    int enhance = 0;
    int equalize = 0;
    int explode = 0;
    int explodeFactor = 0;
    int implode = 0;
    int implodeFactor = 0;
    int oilpaint = 0;
    int oilpaintFactor = 0;
    int median = 0;
    int medianFactor = 0;
    int motionblur = 0;
    int motionblurRadius = 0;
    int motionblurSigma = 0;
    int motionblurAngle = 0;
    int reducenoise = 0;
    int reducenoiseFactor = 0;
    int shade = 0;
    int shadeAzimuth = 0;
    int shadeElevation = 0;
    int sharpen = 0;
    int sharpenRadius = 0;
    int sharpenSigma = 0;
    int solarize = 0;
    int solarizeFactor = 0;
    int spread = 0;
    int threshold = 0;
    int thresholdFactor = 0;
    int bas_relief = 0;
    int verre_depoli = 0;
    int charcoal = 0;
    int charcoalFactor = 0;
    int dither = 0;
    int flash = 0;
    int flip = 0;
    int flop = 0;
    int palette = 0;
    int roll = 0;
    int roll_tx1 = 0;
    int roll_tx2 = 0;
    int swirl = 0;
    int swirlFactor = 0;
    int wave = 0;
    int waveAmplitude = 0;
    int waveLength = 0;
    int modulate = 0;
    int modulateB = 0;
    int modulateS = 0;
    int modulateH = 0;
    int negate = 0;
    int border = 0;
    int borderWidth = 0;
    int borderWithColor = 0;
    int borderColor = 0;
    int edge = 0;
    int edgeFactor = 0;
    int effect3d = 0;
    int effect3dWidth = 0;
    int effect3dHeight = 0;
    int frame = 0;
    int frameInner = 0;
    int frameOuter = 0;
    int frameWidth = 0;
    int frameColor = 0;
    int resize = 0;
    int resizeKeep = 0;
    int raise = 0;
    int raiseUp = 0;
    int raiseWidth = 0;
    int raiseHeight = 0;
    // These three stand apart from resize and resizeKeep above; look in both places when changing
    // the group.
    int resizeWidth = 0;
    int resizeHeight = 0;
    int resizeFilter = 0;
    int rotate = 0;
    int rotateDegrees = 0;
    int shear = 0;
    int shearXaxis = 0;
    int shearYaxis = 0;
    int colorize = 0;
    int colorsmax = 0;
    int colorsmaxfactor = 0;
    int colorspace = 0;
    int colorspacefactor = 0;
    int cycle = 0;
    int cyclefactor = 0;
    int gamma = 0;
    // A text, unlike the other factors, which are integers: it goes through the text branch of
    // loadFields, and its unset state is an empty string, not 0.
    std::string gammafactor;
    int monochrome = 0;
    int normalize = 0;
    int signature_txt = 0;
    int sign_font = 0;
    int sign_size = 0;
    int sign_bold = 0;
    std::string sign_text;
    int signature_img = 0;
    std::string signature_img_image;
    int signature_img_dissolve = 0;
    int signature_position = 0;
    int use_a_mask = 0;
    // Kept as text beside its integer switch; a textLimit in its row would cut it on loading,
    // counted in letters.
    std::string mask_image;
};

} // namespace zel::core
