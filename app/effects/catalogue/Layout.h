// The parameter layouts of the effects chooser: each names the labels it sets and the controls it
// shows. The chooser hides everything at each selection and then shows one layout.
#pragma once

#include <array>
#include <string_view>

namespace zel::effects {

enum class Layout
{
    None,
    Golden,
    Cycle,
    Darken,
    Gamma,
    Lighten,
    FourCorners,
    Dilate,
    Erode,
    Gaussian3x3,
    Jitter,
    RadialBlur,
    Spread,
    Swirl,
    Threshold,
    Posterize,
    Median,
    Oil,
    ReduceNoise,
    Explode,
    Edge,
    Implode,
    ColouredFilter,
    Charcoal,
    ColorizeHsl,
    FindEdges,
    Roll,
    Emboss,
    GaussianBlur,
    Sharpen,
    NormalBlur,
    AdvancedBlur,
    MotionBlurEx,
    Raise,
    Sink,
    Segment,
    Shade,
    Shuffle,
    SmoothOil,
    UnsharpMask,
    BorderButtonize,
    ColorizeRgb,
    Modulate,
    MotionBlur,
    RainDrop,
    BorderFrame,
    BorderSimple,
    Tint,
    RandomicalPoints,
    Shear,
    NotePaper,
    Bilevel,
    BackdropRemoval,
    TwoTone,
    Contrast,
    Normalize,
    Profile,
};

// What one layout shows. A slider with an empty label and `sliderShown` has no caption.
struct LayoutSpec
{
    Layout layout;
    std::string_view keyword;
    std::array<std::string_view, 4> labels; // captions of sliders 1 to 4
    std::array<bool, 4> sliderShown;
    std::array<bool, 4> readoutShown; // slider 4 never has a read-out
    std::string_view colour1; // caption of the colour 1 row, empty: hidden
    std::string_view colour2;
    bool singleSwatch = false; // colour A alone
    bool swatchPair = false; // colours A and B
    bool stepButtons = false;
    bool normalizeButton = false;
    bool profileRow = false;
    bool shearDirection = false;
    bool channelList = false;
};

const LayoutSpec& layoutSpec(Layout layout);
// The ten channel names of the bilevel list, in order.
const std::array<std::string_view, 10>& channelNames();

} // namespace zel::effects
