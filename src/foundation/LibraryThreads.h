// Whether the library may start threads of its own (the reading thread, the bounds thread, the teardown of a
// large document), and what they need. A build for a platform without threads (the browser's) defines
// VK_LIBRARY_THREADS to 0.
#ifndef VK_FOUNDATION_LIBRARYTHREADS_H
#define VK_FOUNDATION_LIBRARYTHREADS_H

#ifndef VK_LIBRARY_THREADS
#define VK_LIBRARY_THREADS 1
#endif

#if VK_LIBRARY_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#endif
