// A test program without tests: its registration must fail the run, not pass it with nothing run.
