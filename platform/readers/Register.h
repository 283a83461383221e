// Puts the optional readers into the picture loader. The program and zeldrive call it once at
// their start.
#pragma once

namespace zel::readers {

void registerOptionalReaders();

} // namespace zel::readers
