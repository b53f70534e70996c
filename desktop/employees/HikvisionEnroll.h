// The HIKVISION enrolment that the employee record opens for the HIKVISION
// brand. The window belongs to the HIKVISION module, which registers here
// how it is opened; a build without it keeps the record's own message.
#pragma once

#include <functional>
#include <string>

namespace marvek::employees {

// Shows the enrolment of the employee modally (key and full name).
using HikvisionEnrollOpener = std::function<void(int clave, const std::string& nombreCompleto)>;
void SetHikvisionEnroll(HikvisionEnrollOpener opener);
// False when no module registered the window.
bool OpenHikvisionEnroll(int clave, const std::string& nombreCompleto);

}  // namespace marvek::employees
