#include "config/CRegistry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/CDataPaths.h"

namespace {
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

CRegistry& CRegistry::Instance() {
  static CRegistry registry;
  return registry;
}

void CRegistry::LoadDefaultFiles() {
  std::string host;
  if (CDataPaths::ResolveExisting("orvalle.ini", host)) LoadFile(host);
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    config = std::string(home) + "/.config";
  if (!config.empty()) LoadFile(config + "/orvalle/orvalle.ini");
}

bool CRegistry::LoadFile(const std::string& hostPath) {
  std::ifstream in(hostPath);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  LoadText(text.str());
  return true;
}

void CRegistry::LoadText(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Lower(Trim(line.substr(0, eq)));
    if (!key.empty()) m_values[key] = Trim(line.substr(eq + 1));
  }
}

bool CRegistry::GetNumber(const char* key, long long& value) const {
  auto it = m_values.find(Lower(key));
  if (it == m_values.end() || it->second.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(it->second.c_str(), &end, 0);
  if (!end || *end != '\0') return false;
  value = v;
  return true;
}

bool CRegistry::GetString(const char* key, std::string& value) const {
  auto it = m_values.find(Lower(key));
  if (it == m_values.end()) return false;
  value = it->second;
  return true;
}

std::string CRegistry::VoiceDirectory() const {
  long long mode = 1;
  std::string dir;
  if (GetNumber("installmode", mode) && mode == 0 && GetString("wavedirectory", dir) && !dir.empty() &&
      dir.size() <= 256)
    return dir;
  return "cdvaw";
}
