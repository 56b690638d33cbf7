// Many plot files at once: each converted to its own output by a process of its own, several at a time.
#ifndef PLOTIMPORT_BATCH_H
#define PLOTIMPORT_BATCH_H

#include "Options.h"

namespace plotimport {

// Converts every input of `options`, going on past failures; what each conversion prints is passed on in the
// order of the inputs. 0 when all were converted, 1 when any failed.
int RunBatch(const Options& options);

}  // namespace plotimport

#endif
