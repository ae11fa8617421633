#include "graphics/CSystemPictures.h"

#include <cstdio>
#include <cstring>

#include "graphics/CPicture.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"

namespace {
CSystemPictures* g_installed = nullptr;

// The name as it is stored: cut to 30 bytes.
void StoredForm(const char* name, char (&out)[CSystemPictures::kNameSize]) {
  std::size_t n = std::strlen(name);
  if (n > CSystemPictures::kMaxNameLength) n = CSystemPictures::kMaxNameLength;
  std::memcpy(out, name, n);
  out[n] = '\0';
}
}  // namespace

CSystemPictures::CSystemPictures() {
  m_pictures[0] = std::make_unique<CPicture>("sys\\error", 1, 1, false);
  m_count = 1;
}

CSystemPictures::~CSystemPictures() {
  if (g_installed == this) g_installed = nullptr;
}

CPicture* CSystemPictures::Get(const char* name) {
  if (!name) return m_pictures[0].get();
  // A long name is looked up in its cut form too, so asking for it again finds its entry
  // instead of filling the cache with copies.
  char key[kNameSize];
  StoredForm(name, key);
  for (int i = 0; i < m_count; ++i)
    if (std::strcmp(m_names[i], key) == 0) return m_pictures[i].get();
  if (m_count == kCapacity) return m_pictures[0].get();
  if (std::strlen(name) > kMaxNameLength - 1) {
    const std::string line = std::string(SJ("システムグラフィックのファイル名が長すぎます:")) + name;
    DebugOutput(line.c_str());
  }
  std::memcpy(m_names[m_count], key, sizeof key);
  char path[kNameSize + 8];
  std::snprintf(path, sizeof path, "sys\\%s", key);
  auto picture = std::make_unique<CPicture>();
  if (!picture->Load(path)) DebugOutputf("Load SystemPicture Error:%s", key);
  m_pictures[m_count] = std::move(picture);
  return m_pictures[m_count++].get();
}

void CSystemPictures::Install(CSystemPictures* pictures) { g_installed = pictures; }
CSystemPictures* CSystemPictures::Installed() { return g_installed; }

CPicture* GetSystemPicture(const char* name) { return g_installed ? g_installed->Get(name) : nullptr; }
