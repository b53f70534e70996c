// Registers the administration windows (system users, company data, manual
// backup, vacation rules and vacations) with the module navigation.
#pragma once

namespace marvek::admin {

void RegisterAdminWindows();

}  // namespace marvek::admin
