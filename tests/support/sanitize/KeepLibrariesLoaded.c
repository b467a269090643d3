/* Preloaded into the sanitized test runs: dlclose does nothing, so the GL driver libraries Mesa loads
   stay mapped until the process ends. LeakSanitizer runs at exit; had the drivers been unloaded, their
   own allocations would show as leaks from an unknown module that no suppression can name. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
