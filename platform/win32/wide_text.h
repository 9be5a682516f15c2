// UTF-8 text of the core turned into the UTF-16 the W functions take.
#pragma once

#include <string>
#include <string_view>

namespace zelkoria::win32 {

std::wstring Widen(std::string_view utf8);

}  // namespace zelkoria::win32
