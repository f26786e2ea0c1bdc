#include "base/TSettingsLists.h"

#include "base/MyExceptions.h"

#include <algorithm>

namespace movra::base {

namespace {

platform::TRegistry& OpenSettingsKey(platform::TRegistry& reg) {
    if (!reg.OpenKey(kSettingsKey, true))
        throw EMyException("Error reading system registry.");
    return reg;
}

template <typename List, typename Entry> void InsertInSlotOrder(List& list, Entry entry) {
    // After every entry of the same or an earlier slot: registration order within a slot.
    auto at = std::upper_bound(list.begin(), list.end(), entry.slot,
                               [](auto slot, const auto& e) { return slot < e.slot; });
    list.insert(at, std::move(entry));
}

} // namespace

void TSettingsLists::AddLoader(TLoaderSlot slot, TSettingsLoader loader) {
    InsertInSlotOrder(loaders_, TEntry<TLoaderSlot, TSettingsLoader>{slot, std::move(loader)});
}

void TSettingsLists::AddSaver(TSaverSlot slot, TSettingsSaver saver) {
    InsertInSlotOrder(savers_, TEntry<TSaverSlot, TSettingsSaver>{slot, std::move(saver)});
}

void TSettingsLists::LoadSettings() const {
    platform::TRegistry reg;
    OpenSettingsKey(reg);
    for (const auto& e : loaders_)
        e.fn(reg);
}

bool TSettingsLists::SaveSettings() const {
    platform::TRegistry reg;
    OpenSettingsKey(reg);
    const auto [calcType, payPeriod] = CalcOrdinals();
    reg.WriteByte("SalCalcType", calcType);
    reg.WriteByte("CurPayPeriod", payPeriod);
    for (const auto& e : savers_)
        if (!e.fn(reg))
            return false;
    return true;
}

} // namespace movra::base
