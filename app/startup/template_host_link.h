#pragma once
// The template engine's side of the main window: the program's engine as the one the model's
// services evaluate with, made on their first call (so that a template may run before any
// generator made it), and its host, which answers the active model and puts a template's messages
// into the messages window, where the run that wrote them finds them ("Script Generated with
// Warnings !").

void install_template_host();
