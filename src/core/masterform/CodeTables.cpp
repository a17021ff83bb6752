#include "masterform/CodeTables.h"

#include <array>

namespace masterform {

namespace {
CodeTable row(int n, const char* table, const char* caption, const char* key = "Type ID") {
    return {n, QString::fromLatin1(table), QString::fromLatin1(caption), QString::fromLatin1(key)};
}
} // namespace

const CodeTable* codeTable(int typeForm) {
    static const std::array<CodeTable, 24> kTables = {
        row(1, "SReason", "Master SReason", "Reason ID"),
        row(2, "DInventoryItem", "Master Inventory Item", "Type"),
        row(3, "SContainerType", "Master Container ", "Container Type ID"),
        row(4, "SInventoryItemStatusType", "Master Status Item Type"),
        row(5, "DInventoryItemConfiguration", "Master Inventory Configuration Type"),
        row(6, "DFacility", "Master Facility"),
        // 7 to 21 are captioned as the data-administration window labels their buttons.
        row(7, "DFixedAsset", "Master Fixed Asset"),
        row(8, "Dpart", "Master Part"),
        row(9, "DProductFeature", "Master Product Feature"),
        row(10, "DWorkEffort", "Master Work Effort"),
        row(11, "DWorkEffortAssociation", "Master WorkEffort Association"),
        row(12, "DWorkEffortType", "Master Work Effort Type"),
        row(13, "DWorkEffortTypeAssociation", "Master Work Type Association"),
        row(14, "DWorkRequirement", "Master Work Requirement"),
        row(15, "SContainerType", "Master Container Type"),
        row(16, "SFacilityType", "Master Facility Type"),
        row(17, "SFixedAssetType", "Master Fixed Asset Type"),
        row(18, "SInventoryItemStatusType", "Master Inventory Item Status Type"),
        row(19, "SWorkEffortRoleType", "Master Work Effort Role Type"),
        row(20, "SWorkEffortStatusType", "Master Work Effort Status Type"),
        row(21, "SWorkEffortType", "Master Work Effort Type"),
        row(22, "SRatingType", "Master Rating Type", "Rat Type ID"),
        row(23, "SPreferenceType", "Master Preference Type", "Pref Type ID"),
        row(24, "JNS_INV", "Master Jenis", "Kode Jenis"),
    };
    if (typeForm < 1 || typeForm > 24) return nullptr;
    return &kTables[size_t(typeForm - 1)];
}

} // namespace masterform
