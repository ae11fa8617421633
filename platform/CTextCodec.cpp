#include "platform/CTextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

enum EDirection { kToUtf8, kToSjis, kDirections };

// Opening a converter costs more than most conversions (short names and lines), so converters are
// kept for reuse: a conversion borrows one, and gives it back reset. A converter serves one
// thread at a time; the pool is never freed, as text may be converted while statics go away.
struct SConverterPool {
  std::mutex lock;
  std::vector<iconv_t> idle[kDirections];
};
SConverterPool& Pool() {
  static SConverterPool* pool = new SConverterPool;
  return *pool;
}

iconv_t Borrow(EDirection direction) {
  {
    std::lock_guard<std::mutex> guard(Pool().lock);
    auto& idle = Pool().idle[direction];
    if (!idle.empty()) {
      iconv_t cd = idle.back();
      idle.pop_back();
      return cd;
    }
  }
  return direction == kToUtf8 ? iconv_open("UTF-8", "CP932") : iconv_open("CP932", "UTF-8");
}

void GiveBack(EDirection direction, iconv_t cd) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  std::lock_guard<std::mutex> guard(Pool().lock);
  Pool().idle[direction].push_back(cd);
}

std::string Convert(std::string_view in, EDirection direction) {
  iconv_t cd = Borrow(direction);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.resize(in.size() * 4 + 8);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = out.size() - dstLeft;
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
      continue;
    }
    // A byte that does not convert is shown as '?' and skipped, so broken text never stops output.
    if (dstLeft == 0) {
      size_t used = out.size();
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
    }
    *dst++ = '?';
    --dstLeft;
    ++src;
    --srcLeft;
  }
  out.resize(out.size() - dstLeft);
  GiveBack(direction, cd);
  return out;
}

}  // namespace

std::string Utf8FromSjis(std::string_view sjis) { return Convert(sjis, kToUtf8); }

std::string SjisFromUtf8(std::string_view utf8) { return Convert(utf8, kToSjis); }

const char* SJ(const char* utf8Literal) {
  static std::mutex lock;
  static std::map<const char*, std::unique_ptr<std::string>> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = cache[utf8Literal];
  if (!slot) slot = std::make_unique<std::string>(SjisFromUtf8(utf8Literal));
  return slot->c_str();
}
