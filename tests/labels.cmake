# Labels of tests, read by CTest after the discovered tests are known (each executable's
# discovery sets <target>_TESTS). The matches on the real simulator carry rcssserver; they,
# the end-to-end runs that wait out a long server silence or run in real time, and the practice
# team's match on the real simulator are slow: `ctest -LE slow` leaves them out. Matches run
# side by side (free ports, a folder each).
foreach(test ${rcssserver_tests_TESTS})
  set_tests_properties("${test}" PROPERTIES LABELS "rcssserver;e2e;slow")
endforeach()
foreach(test
    "RealServerTest.TwoPracticeTeamsPlayAShortMatchAndTheCoachPlanTakesEffect"
    "RealServerScenarioTest.TiredPlayersSayTheirStaminaAndRecoveryAndTheCoachHearsThem"
    "RealServerScenarioTest.AKnockOutWithoutShotsGoesToThePenaltyShootOutAndEnds")
  set_tests_properties("${test}" PROPERTIES LABELS "rcssserver;e2e;slow")
endforeach()
foreach(test
    "EndToEndTest.RealTimeWithSlowDownFactor2"
    "Faults/FaultRunTest.CoachKeepsCoachingThroughTheFault/Silence  # GetParam() = Silence"
    "Faults/FaultRunTest.CoachKeepsCoachingThroughTheFault/SilenceWhileStrangersKeepTalking  # GetParam() = SilenceWhileStrangersKeepTalking")
  set_tests_properties("${test}" PROPERTIES LABELS "e2e;slow")
endforeach()
foreach(test
    "RealServerScenarioTest.TiredPlayersSayTheirStaminaAndRecoveryAndTheCoachHearsThem"
    "RealServerScenarioTest.AKnockOutWithoutShotsGoesToThePenaltyShootOutAndEnds")
  set_tests_properties("${test}" PROPERTIES LABELS "rcssserver;e2e;slow")
endforeach()
