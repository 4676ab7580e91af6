// The administration resources' table against the page table: every resource has its row
// and every administration page reads only resources that have one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/admin/admin.h"
#include "app/admin/admin_resources.h"
#include "model/pages.h"

TEST(AdminResources, OneRowPerResourceFoundByItsName) {
  std::set<std::string_view> names;
  const auto rows = all_admin_resources();
  // The loop below casts each index to the enum, so the count has to match first. Settings counts
  // as the last enumerator here; a resource added after it would not be covered until this line
  // names the new last one.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(AdminResource::Settings) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto r = static_cast<AdminResource>(i);
    EXPECT_EQ(admin_resource_info(r).resource, r);
    EXPECT_FALSE(admin_resource_name(r).empty());
    // A set drops duplicates, so two resources sharing a name would leave it smaller than the
    // table.
    names.insert(admin_resource_name(r));
    EXPECT_EQ(admin_resource_named(admin_resource_name(r)), r) << admin_resource_name(r);
  }
  EXPECT_EQ(names.size(), rows.size()) << "names are told apart";
  // The lookup is exact: a capital letter or a trailing space is enough to miss. "saved_reports"
  // is the meta key of Saved, not its resource name, and must not be found either.
  for (const char* other : {"", "Settings", "settings ", "saved_reports", "phonebook"})
    EXPECT_FALSE(admin_resource_named(other)) << other;
}

TEST(AdminResources, ReadsThatAlsoFillTheDescription) {
  EXPECT_EQ(admin_resource_info(AdminResource::Saved).meta_key, "saved_reports");
  EXPECT_EQ(admin_resource_info(AdminResource::Shifts).meta_key, "shifts");
  EXPECT_EQ(admin_resource_info(AdminResource::Settings).meta_key, "settings");
  for (AdminResource r : {AdminResource::Schedules, AdminResource::Templates, AdminResource::Sendlog,
                          AdminResource::Users, AdminResource::Activity})
    EXPECT_TRUE(admin_resource_info(r).meta_key.empty()) << admin_resource_name(r);
}

TEST(AdminResources, EveryPageOfEachKindHasWhatItsKindNeeds) {
  std::set<AdminResource> read;
  for (const auto& info : all_pages()) {
    SCOPED_TRACE(info.name);
    // Comparing addresses shows that page_info returns the table's own row, not a copy or a
    // neighbouring row.
    EXPECT_EQ(&page_info(info.page), &info);
    EXPECT_FALSE(info.title.empty());
    EXPECT_FALSE(info.name.empty());
    switch (info.kind) {
      case PageKind::Report:
        EXPECT_FALSE(info.report_key.empty());
        EXPECT_NE(info.builder, nullptr);
        EXPECT_TRUE(info.admin_resources.empty());
        break;
      case PageKind::Admin:
        EXPECT_FALSE(info.admin_resources.empty());
        EXPECT_EQ(info.builder, nullptr);
        for (AdminResource r : page_resources(info.page)) read.insert(r);
        break;
      case PageKind::Live:
      case PageKind::Wallboard:
        EXPECT_TRUE(info.report_key.empty());
        EXPECT_TRUE(info.admin_resources.empty());
        break;
    }
  }
  // The set holds distinct resources, so equal sizes mean that the administration pages together
  // read the whole table, and a resource no page reads makes it one short.
  EXPECT_EQ(read.size(), all_admin_resources().size()) << "every resource is read by a page";
}

TEST(AdminResources, NewRecordsOnlyWhereAFormMakesThem) {
  AdminState a;
  a.admin_resources[AdminResource::Templates] = Json::parse(R"({"items":[{"id":7}]})");
  for (const auto& row : all_admin_resources()) {
    // A null new_record marks a resource without a form that creates records.
    if (!row.new_record) continue;
    Json record = row.new_record(a);
    EXPECT_TRUE(record.is_object()) << row.name;
    EXPECT_TRUE(member(record, "id").is_null()) << row.name << ": a new record has no id yet";
  }
  // The template list put into the state above has one item with id 7, and the new schedule takes
  // its template_id from there.
  EXPECT_EQ(member(admin_resource_info(AdminResource::Schedules).new_record(a), "template_id"), 7)
      << "a new schedule starts with the first template";
  for (AdminResource r : {AdminResource::Saved, AdminResource::Sendlog, AdminResource::Activity, AdminResource::Settings})
    EXPECT_EQ(admin_resource_info(r).new_record, nullptr) << admin_resource_name(r);
}
