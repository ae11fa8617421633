#pragma once
// How compiled script files are stored on disk.
#include <cstdint>

namespace script {

// Every word of an spt file is stored exclusive-or'ed with this mask. Data compiled with
// another mask plays when the interpreter is given that mask (CScriptVM::SetScrambleMask).
inline constexpr std::uint32_t kScriptScrambleMask = 0x4B52D7A3u;

}  // namespace script
