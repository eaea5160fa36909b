/*
 * Turns a caught failure into a sentence by rethrowing it and sorting it by type.
 */
#include "text/FailureText.h"

#include <new>

namespace talvek {

std::string FailureText(const std::exception_ptr& failure) {
  try {
    // bad_alloc must be caught before std::exception, its base, which would otherwise show the
    // library's own text.
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "Не хватило памяти.";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Непредвиденная ошибка.";
  }
}

}  // namespace talvek
