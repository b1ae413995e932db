#pragma once
// A value component with a field of every kind, on an object with a stand-in for the player's
// equipment, whose tools' commands are parsed from text.

#include <cstdint>
#include <string>
#include <vector>

#include "game/actors/PlayerEquipment.h"
#include "game/actors/PlayerValue.h"
#include "tests/support/TestWorld.h"

namespace valuetest {

class KindsValue : public game::PlayerValue {
public:
    std::int32_t count = 3;
    double ratio = 0.5;
    bool flag = false;
    std::string label = "a";
    std::string emptyLabel;
    float speed_NotChange = 2;
    float drift = 1;

    const game::ValueFieldTable& Fields() const override {
        static const game::ValueFieldTable table = game::ExtendFieldTable(
            PlayerValue::FieldTable(),
            {DAYNIGHT_VALUE_FIELD(KindsValue, count), DAYNIGHT_VALUE_FIELD(KindsValue, ratio),
             DAYNIGHT_VALUE_FIELD(KindsValue, flag), DAYNIGHT_VALUE_FIELD(KindsValue, label),
             DAYNIGHT_VALUE_FIELD(KindsValue, emptyLabel), DAYNIGHT_VALUE_FIELD(KindsValue, speed_NotChange),
             DAYNIGHT_VALUE_FIELD(KindsValue, drift)});
        return table;
    }
};

// Each entry of `tools` is one equipped tool's command list.
class FakeEquipment : public engine::Component, public game::PlayerEquipment {
public:
    std::vector<std::vector<game::ValueChangeCommand>> tools;
    void AppendEquipmentCommands(std::vector<game::ValueChangeCommand>& out) const override {
        for (const auto& t : tools) out.insert(out.end(), t.begin(), t.end());
    }
};

class ValueTest : public testsupport::EngineTest {
protected:
    ValueTest() { LoadScene(); }

    // A value component with damage 10 set before Init, as the scene would.
    KindsValue& MakeValue(std::vector<std::string> dontRevert = {}) {
        auto& object = scene().CreateObject("actor");
        equipment = &object.AddComponent<FakeEquipment>();
        auto& v = object.AddComponent<KindsValue>();
        v.damage = 10;
        v.dontRevertValueList = std::move(dontRevert);
        v.Init();
        return v;
    }
    // Equips one tool per text.
    void Equip(KindsValue& v, const std::vector<std::string>& texts) {
        equipment->tools.clear();
        for (const auto& text : texts) equipment->tools.push_back(v.GetValueCommadByString(text));
    }

    FakeEquipment* equipment = nullptr;
};

}  // namespace valuetest
