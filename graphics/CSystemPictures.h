#pragma once
// The cache of interface pictures ("sys\<name>" under dwq): each is loaded once, on its first
// request, and every later request for the same name gets the same picture. Entry 0 is the error
// picture "sys\error", handed out for no name and once the cache is full. Pictures that failed to
// load stay cached (they draw nothing), so a missing file is read and reported only once.
#include <memory>

class CPicture;

class CSystemPictures {
 public:
  static constexpr int kCapacity = 200;
  static constexpr int kNameSize = 32;
  static constexpr int kMaxNameLength = 30;

  CSystemPictures();
  ~CSystemPictures();
  CSystemPictures(const CSystemPictures&) = delete;
  CSystemPictures& operator=(const CSystemPictures&) = delete;

  // Never null.
  CPicture* Get(const char* name);
  int Count() const { return m_count; }

  // The process-wide cache, for code that has no engine at hand; the engine installs its own.
  static void Install(CSystemPictures* pictures);
  static CSystemPictures* Installed();

 private:
  std::unique_ptr<CPicture> m_pictures[kCapacity];
  char m_names[kCapacity][kNameSize] = {};
  int m_count = 0;
};

// The installed cache's picture of that name; null while no cache is installed.
CPicture* GetSystemPicture(const char* name);
