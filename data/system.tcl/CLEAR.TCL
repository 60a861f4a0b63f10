# Runs after every template run, for the run's model.
