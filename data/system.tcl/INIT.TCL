# Runs before every template run, for the run's model. Opens nothing that CLEAR.TCL would have
# to close: a template trigger runs both in the middle of another run.
set errors {}
set warnings {}
unset -nocomplain ::_run_dbms ::_run_dialect
