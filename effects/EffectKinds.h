#pragma once
// Creates the instance of every effect kind in the manager's table (numbers without a kind stay null).
#include <memory>

class CEffect;
class CEffectManager;

namespace EffectKinds {
void CreateAll(CEffectManager* manager, std::unique_ptr<CEffect> (&table)[256]);
}
