#pragma once
// The player's lasting options from the settings file (orvalle.ini), for whatever the command
// line left unsaid: the command line wins.
#include "app/CCommandLine.h"

class CRegistry;

class CIniOptions {
 public:
  static void Apply(const CRegistry& ini, SOptions& options);
};
