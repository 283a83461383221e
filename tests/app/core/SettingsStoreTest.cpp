#include "core/settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::core {

TEST(SettingsStore, AFirstStartTakesTheDefaultsOfTheFieldTables)
{
    test::ScratchFolder folder;
    const SettingsStore store(folder / "registry.ini", "/opt/zelmorand");
    const Settings settings = store.load().value();
    EXPECT_EQ(settings.main.installPath, "/opt/zelmorand");
    EXPECT_EQ(settings.main.first_time, 1);
    EXPECT_EQ(settings.main.thumbnail_size, 80);
    EXPECT_EQ(settings.jpeg.quality, 75);
    EXPECT_FALSE(settings.main.pathTemp.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "registry.ini")) << "loading writes nothing";
}

TEST(SettingsStore, EveryStoredValueSurvivesASaveAndALoad)
{
    test::ScratchFolder folder;
    const SettingsStore store(folder / "registry.ini", "/opt/zelmorand");
    Settings settings = store.load().value();
    int next = 2;
    std::string text = "中文 | %d \\ \"x\"\nline";
    forEachGroup(settings, [&](auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        for (const auto& field : Group::fields()) {
            if (auto number = std::get_if<int Group::*>(&field.member))
                group.*(*number) = next++;
            else
                group.*std::get<std::string Group::*>(field.member) = text + std::to_string(next++);
        }
    });
    ASSERT_TRUE(store.save(settings));
    const Settings loaded = store.load().value();
    forEachGroup(loaded, [&](const auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        const Group& before = [&]() -> const Group& {
            const Group* found = nullptr;
            forEachGroup(settings, [&](const auto& candidate) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(candidate)>, Group>)
                    found = &candidate;
            });
            return *found;
        }();
        for (const auto& field : Group::fields()) {
            if (field.storage != Storage::Stored)
                continue;
            if (auto number = std::get_if<int Group::*>(&field.member))
                EXPECT_EQ(group.*(*number), before.*(*number)) << field.name;
            else
                EXPECT_EQ(group.*std::get<std::string Group::*>(field.member),
                    before.*std::get<std::string Group::*>(field.member))
                    << field.name;
        }
    });
}

} // namespace zel::core
