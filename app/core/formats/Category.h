// The browser's categories, numbered as they are stored and compared.
#pragma once

namespace zel::core {

enum class Category : int
{
    Audio = 1,
    Video = 2,
    Images = 3,
    Text = 4,
    Resources = 5,
};

} // namespace zel::core
