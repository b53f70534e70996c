// Adds the HIKVISION windows to the module windows of the build, and the
// enrolment to the employee record.
#pragma once

namespace marvek::hikvision {

void RegisterHikvisionWindows();

}  // namespace marvek::hikvision
