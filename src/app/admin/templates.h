// The e-mail templates: a new template, the form's writes and the help on its variables.
#pragma once
#include <cstdint>
#include <string_view>

#include "app/admin/admin_actions.h"
#include "app/admin/admin_state.h"
#include "base/json_read.h"

inline constexpr std::string_view TEMPLATE_VARIABLES_NOTE =
    "Μεταβλητές: {period} = περίοδος, {name} = όνομα προγράμματος, {table} = πίνακας με τα βασικά μεγέθη κάθε "
    "αναφοράς. Η υπογραφή/αποποίηση του M365 δεν προστίθεται σε αυτά τα email.";

// "+ Νέο πρότυπο": no name, the usual subject and the two-paragraph text ending in "{table}".
Json new_template_record();

act::AdminWrite template_save_write(const Json& record);
act::AdminWrite template_delete_write(const Json& record);
AdminConfirm template_delete_confirm(const Json& record, std::uint64_t session);
